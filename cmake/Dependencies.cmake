# Third-party libraries, all from Debian packages (scripts/install-deps.sh installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(PCRE2_16 REQUIRED IMPORTED_TARGET libpcre2-16)
find_package(ICU 72 REQUIRED COMPONENTS uc i18n)
find_package(OpenSSL 3 REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip>=1.7)
find_package(pugixml 1.13 REQUIRED)
find_package(ZLIB REQUIRED)

# MuPDF ships static archives only; the pkg-config file misses harfbuzz.
pkg_check_modules(MUPDF REQUIRED mupdf)
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
add_library(mupdf_static INTERFACE)
target_include_directories(mupdf_static INTERFACE ${MUPDF_STATIC_INCLUDE_DIRS})
target_link_libraries(mupdf_static INTERFACE ${MUPDF_STATIC_LDFLAGS} PkgConfig::HARFBUZZ)

pkg_check_modules(TESSERACT REQUIRED IMPORTED_TARGET tesseract lept)
set(TARVELA_TESSDATA_DIR "/usr/share/tesseract-ocr/5/tessdata" CACHE PATH "Folder of ita/eng.traineddata compiled into the program")

# qpdf writes the PDF output; Liberation Sans Regular (fonts-liberation) is the
# Unicode font that output embeds, compiled into the program.
find_package(qpdf 11 REQUIRED)
set(TARVELA_UNICODE_FONT_FILE "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"
    CACHE FILEPATH "Liberation Sans Regular, compiled into the program for PDF output")

if(TARVELA_GUI)
  find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Network Test)
  set(CMAKE_AUTOMOC ON)
endif()

if(TARVELA_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
