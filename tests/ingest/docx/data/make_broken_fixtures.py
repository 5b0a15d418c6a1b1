#!/usr/bin/env python3
"""Writes the broken and hostile DOCX fixtures of broken_docx_test.cpp into broken/.

Each file is named after its defect. Run from this folder; the output is
deterministic, so the files only change when this script does.
"""
import io
import zipfile

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
TYPES = '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>'


def document(body, prolog=""):
    return f'<?xml version="1.0" encoding="UTF-8"?>{prolog}<w:document xmlns:w="{W}"><w:body>{body}</w:body></w:document>'


def para(text):
    return f"<w:p><w:r><w:t>{text}</w:t></w:r></w:p>"


def package(entries):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in entries:
            info = zipfile.ZipInfo(name, date_time=(2024, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, data)
    return out.getvalue()


def docx(body, prolog="", extra=()):
    return package([("[Content_Types].xml", TYPES), ("word/document.xml", document(body, prolog)), *extra])


def write(name, data):
    with open(f"broken/{name}", "wb") as f:
        f.write(data)


LAUGHS = '<!DOCTYPE w:document [<!ENTITY lol "lol">' + "".join(
    f'<!ENTITY lol{i} "{("&lol%d;" % (i - 1) if i > 1 else "&lol;") * 10}">' for i in range(1, 10)) + "]>"

write("not-a-zip.docx", b"Gentile cliente,\nquesta lettera non e' un archivio.\n")
valid = docx(para("Testo valido"))
cut = valid.rfind(b"PK\x01\x02")
write("truncated-zip.docx", valid[: cut - 10])
write("missing-document-xml.docx", package([("[Content_Types].xml", TYPES), ("word/styles.xml", f'<w:styles xmlns:w="{W}"/>')]))
whole = document(para("Testo interrotto") + para("altro"))
write("malformed-xml.docx", package([("word/document.xml", whole[: len(whole) // 2 + 7])]))
write("entity-expansion-doctype.docx", docx(para("&lol9;"), LAUGHS))
write("external-entity-doctype.docx",
      docx(para("&ext;"), '<!DOCTYPE w:document [<!ENTITY ext SYSTEM "file:///etc/passwd">]>'))
write("doctype-in-numbering-part.docx",
      docx(para("Testo"), extra=[("word/numbering.xml", LAUGHS.replace("w:document", "w:numbering") + f'<w:numbering xmlns:w="{W}"/>')]))
broken_crc = bytearray(docx(para("Contenuto " * 200)))
start = broken_crc.find(b"word/document.xml") + len("word/document.xml")
for i in range(start + 20, start + 60):
    broken_crc[i] ^= 0x5A
write("damaged-deflate-data.docx", bytes(broken_crc))
depth = 100_000
write("deeply-nested-tables.docx",
      docx("<w:tbl><w:tr><w:tc>" * depth + para("fondo") + "</w:tc></w:tr></w:tbl>" * depth))
write("deeply-nested-elements.docx", docx("<w:sdt><w:sdtContent>" * 500_000 + para("dentro") + "</w:sdtContent></w:sdt>" * 500_000))
write("deeply-nested-paragraphs.docx", docx("<w:p><w:r><w:t>x</w:t></w:r>" * 100_000 + "</w:p>" * 100_000))
write("huge-single-paragraph.docx", docx("<w:p><w:r><w:t>" + "parola " * 3_000_000 + "fine</w:t></w:r></w:p>"))
write("huge-grid-span.docx", docx('<w:tbl><w:tr><w:tc><w:tcPr><w:gridSpan w:val="2000000000"/></w:tcPr>' + para("cella") + "</w:tc></w:tr></w:tbl>"))
write("utf16-document-part.docx",
      package([("word/document.xml", document(para("Perché così")).replace('encoding="UTF-8"', 'encoding="UTF-16"').encode("utf-16"))]))
