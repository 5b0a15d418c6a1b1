#!/usr/bin/env bash
# The program as `cmake --install` lays it out: every file in its place and
# nothing else, the desktop entry, AppStream metadata, icons and manual page
# valid, and the installed programs working from another folder, through a
# symbolic link and with settings that cannot be saved.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -u
build="$1"
source="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
source "$(dirname "$0")/checks.sh"

if ! cmake --install "$build" --prefix "$prefix" --strip >"$work/install.log" 2>&1; then
  stopAfter "$work/install.log"
fi

# The layout: exactly these files. The module sits in a private folder of
# the library folder (lib/tarvela, or lib/<architecture>/tarvela).
moduledir=$(cd "$prefix" && find lib -name libtarvela_pdf_engine.so -printf '%h\n' | head -n 1)
if [[ "$moduledir" =~ ^lib(/[^/]+)?/tarvela$ ]]; then pass; else fail "module folder: '$moduledir'"; fi
expected=(
  bin/tarvela
  bin/tarvela-cli
  "$moduledir/libtarvela_pdf_engine.so"
  share/applications/app.tarvela.Tarvela.desktop
  share/doc/tarvela/THIRD-PARTY-NOTICES.md
  share/icons/hicolor/scalable/apps/app.tarvela.Tarvela.svg
  share/man/man1/tarvela-cli.1.gz
  share/metainfo/app.tarvela.Tarvela.metainfo.xml
)
for size in 16 22 24 32 48 64 128 256; do expected+=("share/icons/hicolor/${size}x${size}/apps/app.tarvela.Tarvela.png"); done
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort) \
  >"$work/layout.diff" && pass || { fail "installed layout (expected < > installed)"; cat "$work/layout.diff"; }

# Nothing installed refers back to the build folder (no build RPATH).
for f in bin/tarvela bin/tarvela-cli "$moduledir/libtarvela_pdf_engine.so"; do
  if readelf -d "$prefix/$f" | grep -E 'RPATH|RUNPATH' >/dev/null; then fail "$f keeps a search path"; else pass; fi
done

# Desktop integration files.
check "desktop entry is valid" desktop-file-validate "$prefix/share/applications/app.tarvela.Tarvela.desktop"
check "AppStream metadata is valid" appstreamcli validate --no-net "$prefix/share/metainfo/app.tarvela.Tarvela.metainfo.xml"
desktop="$prefix/share/applications/app.tarvela.Tarvela.desktop"
check "desktop entry opens files" grep -qx 'Exec=tarvela %F' "$desktop"
for type in application/pdf application/vnd.openxmlformats-officedocument.wordprocessingml.document text/plain \
  text/markdown; do
  check "desktop entry offers $type" grep -q "^MimeType=.*$type;" "$desktop"
done
for size in 16 22 24 32 48 64 128 256; do
  check "icon ${size}x${size}" bash -c "file '$prefix/share/icons/hicolor/${size}x${size}/apps/app.tarvela.Tarvela.png' | \
    grep -q 'PNG image data, $size x $size'"
done
check "CMake presets are valid" bash -c "cd '$source' && cmake --list-presets=all"
check "notices installed as carried" cmp "$source/packaging/THIRD-PARTY-NOTICES.md" \
  "$prefix/share/doc/tarvela/THIRD-PARTY-NOTICES.md"

# The manual page names every command of the help, and man reads it cleanly.
cli="$prefix/bin/tarvela-cli"
page=$(zcat "$prefix/share/man/man1/tarvela-cli.1.gz")
for command in $("$cli" help 2>&1 | sed -n '/^commands:/,$p' | awk '/^  [a-z]/ {print $1}'); do
  if grep -qx ".B $command" <<<"$page"; then pass; else fail "manual page lacks the command $command"; fi
done
if command -v man >/dev/null 2>&1; then
  check "manual page renders without warnings" bash -c \
    "out=\$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l '$prefix/share/man/man1/tarvela-cli.1.gz' 2>&1 >/dev/null); \
     [ -z \"\$out\" ] || { echo \"\$out\"; false; }"
fi

# tarvela-cli from another folder, and through a link elsewhere: it finds its
# PDF engine in the installed layout.
mkdir -p "$work/elsewhere" "$work/links"
ln -s "$cli" "$work/links/tarvela-cli"
printf 'Contratto di locazione tra le parti.\n\nIl canone mensile è di 800 euro.\n' >"$work/elsewhere/contratto.txt"
( cd "$work/elsewhere" && "$cli" reduce --format pdf -o contratto.pdf contratto.txt ) >/dev/null 2>&1
check "a PDF read from another folder" bash -c \
  "cd '$work/elsewhere' && '$cli' extract contratto.pdf | grep -q 'Il canone mensile è di 800 euro.'"
check "a PDF read through a link" bash -c \
  "cd / && '$work/links/tarvela-cli' extract '$work/elsewhere/contratto.pdf' | grep -q 'Il canone mensile'"
# Without its module the program says what is missing instead of failing silently.
mv "$prefix/$moduledir" "$work/module-away"
out=$("$cli" extract "$work/elsewhere/contratto.pdf" 2>&1)
rc=$?
if [ "$rc" -eq 1 ] && [[ "$out" == *"Tarvela can no longer find the PDF reader"* ]]; then pass; else fail "missing module (status $rc): $out"; fi
mv "$work/module-away" "$prefix/$moduledir"

# The desktop program, started through a link from another folder with a
# file name relative to it and with a settings folder that cannot be created,
# starts, opens the file and keeps running: strace shows the file being opened.
if command -v strace >/dev/null 2>&1; then
  : >"$work/not-a-folder"
  ln -s "$prefix/bin/tarvela" "$work/links/tarvela"
  ( cd "$work/elsewhere" && exec env XDG_CONFIG_HOME="$work/not-a-folder/config" QT_QPA_PLATFORM=offscreen \
      strace -f -qq -e trace=openat -o "$work/gui.trace" timeout 120 "$work/links/tarvela" contratto.txt \
      >"$work/gui.log" 2>&1 ) &
  tracer=$!
  opened=no
  for _ in $(seq 1 240); do
    if grep -E 'openat\(.*contratto\.txt", O_RDONLY' "$work/gui.trace" >/dev/null 2>&1; then opened=yes; break; fi
    kill -0 "$tracer" 2>/dev/null || break
    sleep 0.5
  done
  sleep 1
  if kill -0 "$tracer" 2>/dev/null; then pass; else fail "the desktop program stopped by itself"; cat "$work/gui.log"; fi
  if [ "$opened" = yes ]; then pass; else fail "the desktop program did not open the file given on its command line"; fi
  # The first process strace started is timeout, which passes the signal on.
  kill -TERM "$(head -n 1 "$work/gui.trace" | awk '{print $1}')" 2>/dev/null
  wait "$tracer"
else
  echo "strace is not installed: the desktop program's start is not checked"
fi

finish
