#include "ingest/pdf/pdf_reader.h"

#include <mutex>

#include "core/failure.h"
#include "core/utf.h"
#include "ingest/pdf/mupdf_bridge.h"

namespace tarvela {

// The library's context and the lock that serialises every call into it.
struct PdfReader::Library {
  std::mutex mutex;
  fz_context* context = nullptr;

  ~Library() {
    if (context) tvpdf_drop_context(context);
  }

  // REQUIRES: mutex held.
  fz_context* ensureContext() {
    if (!context) context = tvpdf_new_context(kStoreBytes);
    if (!context) throw Failure::componentMissing("lettore PDF");
    return context;
  }

  // Fonts and images cached across pages; small enough that a long document
  // stays well within the memory of a desktop machine.
  static constexpr size_t kStoreBytes = 64u << 20;
};

struct PdfDocument::Handle {
  fz_document* document;
};

namespace {

[[noreturn]] void fail(tvpdf_status status) {
  switch (status) {
    case TVPDF_PASSWORD: throw Failure::pdfPasswordProtected();
    case TVPDF_MEMORY: throw Failure::pdfOutOfMemory();
    case TVPDF_OK:
    case TVPDF_DAMAGED:
    case TVPDF_ERROR: break;
  }
  throw Failure::pdfDamaged();
}

void check(tvpdf_status status) {
  if (status != TVPDF_OK) fail(status);
}

// Frees a structured-text page however the walk over it ends.
struct TextPageGuard {
  fz_context* context;
  fz_stext_page* page;
  ~TextPageGuard() { tvpdf_drop_text(context, page); }
};

}  // namespace

PdfDocument PdfReader::open(std::string_view bytes) {
  std::call_once(libraryOnce_, [this] { library_ = std::make_shared<Library>(); });
  std::lock_guard lock(library_->mutex);
  fz_context* context = library_->ensureContext();
  fz_document* document = nullptr;
  int pages = 0;
  int repaired = 0;
  check(tvpdf_open(context, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &document, &pages,
                   &repaired));
  // The library rebuilds a broken cross-reference table by scanning the
  // file, and would even guess the document's root. A file that names its
  // root nowhere (no trailer, no cross-reference stream) has lost its
  // structure, typically by being cut short: it is reported as damaged
  // rather than read in part.
  if (repaired && bytes.find("/Root") == std::string_view::npos) {
    tvpdf_drop_document(context, document);
    throw Failure::pdfDamaged();
  }
  return PdfDocument(library_, new PdfDocument::Handle{document}, pages);
}

PdfDocument::PdfDocument(std::shared_ptr<PdfReader::Library> library, Handle* handle, int pageCount)
    : library_(std::move(library)), handle_(handle), pageCount_(pageCount) {}

PdfDocument::PdfDocument(PdfDocument&& other) noexcept
    : library_(std::move(other.library_)), handle_(other.handle_), pageCount_(other.pageCount_) {
  other.handle_ = nullptr;
}

PdfDocument::~PdfDocument() {
  if (!handle_) return;
  {
    std::lock_guard lock(library_->mutex);
    tvpdf_drop_document(library_->context, handle_->document);
  }
  delete handle_;
}

std::vector<TextFragment> PdfDocument::pageFragments(int index) const {
  std::lock_guard lock(library_->mutex);
  fz_context* context = library_->context;
  fz_stext_page* text = nullptr;
  fz_matrix toPageSpace;
  check(tvpdf_load_text(context, handle_->document, index, &text, &toPageSpace));
  TextPageGuard guard{context, text};

  std::vector<TextFragment> fragments;
  for (fz_stext_block* block = text->first_block; block; block = block->next) {
    if (block->type != FZ_STEXT_BLOCK_TEXT) continue;
    for (fz_stext_line* line = block->u.t.first_line; line; line = line->next) {
      if (!line->first_char) continue;
      fz_point origin = fz_transform_point(line->first_char->origin, toPageSpace);
      TextFragment fragment{origin.x, origin.y, {}};
      for (fz_stext_char* ch = line->first_char; ch; ch = ch->next) {
        // A broken character map may name values that are no character.
        bool valid = ch->c >= 0 && ch->c <= 0x10FFFF && (ch->c < 0xD800 || ch->c > 0xDFFF);
        appendCodePoint(fragment.str, valid ? static_cast<char32_t>(ch->c) : U'\uFFFD');
      }
      fragments.push_back(std::move(fragment));
    }
  }
  return fragments;
}

PageSize PdfDocument::pageSize(int index) const {
  std::lock_guard lock(library_->mutex);
  float width = 0;
  float height = 0;
  check(tvpdf_page_size(library_->context, handle_->document, index, &width, &height));
  return PageSize{width, height};
}

RgbImage PdfDocument::renderPage(int index, double scale, int width, int height) const {
  RgbImage image;
  image.width = width;
  image.height = height;
  image.stride = static_cast<size_t>(width) * 3;
  image.pixels.resize(image.stride * static_cast<size_t>(height));
  std::lock_guard lock(library_->mutex);
  check(tvpdf_render_rgb(library_->context, handle_->document, index, static_cast<float>(scale), width, height,
                         static_cast<int>(image.stride), image.pixels.data()));
  return image;
}

}  // namespace tarvela
