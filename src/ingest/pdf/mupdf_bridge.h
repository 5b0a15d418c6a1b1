/* The few MuPDF operations the PDF reader needs, as plain C functions.
 *
 * MuPDF reports errors with setjmp/longjmp (fz_try/fz_catch). Jumping over
 * C++ frames would skip destructors, so every fz_try of the program lives in
 * this C file: each function catches MuPDF's errors and returns a status
 * instead. No function here throws or jumps out.
 *
 * Thread-safety: a context and everything opened with it must be used by one
 * thread at a time; callers serialise access. */
#ifndef TARVELA_INGEST_PDF_MUPDF_BRIDGE_H
#define TARVELA_INGEST_PDF_MUPDF_BRIDGE_H

#include <stddef.h>

#include <mupdf/fitz.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
  TVPDF_OK = 0,
  TVPDF_PASSWORD = 1, /* encrypted with a user password */
  TVPDF_DAMAGED = 2,  /* the file cannot be parsed */
  TVPDF_MEMORY = 3,   /* out of memory */
  TVPDF_ERROR = 4     /* any other failure of the library */
} tvpdf_status;

/* A context with a bounded resource store and silenced diagnostics; NULL when
 * it cannot be created. */
fz_context *tvpdf_new_context(size_t store_bytes);
void tvpdf_drop_context(fz_context *ctx);

/* Opens a PDF held in memory; the bytes must outlive the document. An empty
 * user password is tried, so files with only an owner password open. On
 * success *page_count holds the number of pages and *repaired is non-zero
 * when the file's cross-reference table was broken and had to be rebuilt by
 * scanning the file. */
tvpdf_status tvpdf_open(fz_context *ctx, const unsigned char *data, size_t size, fz_document **doc,
                        int *page_count, int *repaired);
void tvpdf_drop_document(fz_context *ctx, fz_document *doc);

/* The structured text of a page (0-based) and the matrix that maps its
 * coordinates back to the PDF's own page space (y growing upwards). The
 * caller walks the returned page and drops it with tvpdf_drop_text. */
tvpdf_status tvpdf_load_text(fz_context *ctx, fz_document *doc, int index, fz_stext_page **text,
                             fz_matrix *to_page_space);
void tvpdf_drop_text(fz_context *ctx, fz_stext_page *text);

/* The page's width and height in points, as displayed (rotation applied). */
tvpdf_status tvpdf_page_size(fz_context *ctx, fz_document *doc, int index, float *width, float *height);

/* Draws the page for printing at `scale` into a caller-owned RGB buffer of
 * width x height pixels (3 bytes each, `stride` bytes per row), first filled
 * with white. */
tvpdf_status tvpdf_render_rgb(fz_context *ctx, fz_document *doc, int index, float scale, int width, int height,
                              int stride, unsigned char *samples);

#ifdef __cplusplus
}
#endif

#endif
