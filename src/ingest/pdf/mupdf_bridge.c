#include "ingest/pdf/mupdf_bridge.h"

#include <mupdf/pdf.h>
#include <stdio.h>
#include <jpeglib.h>

/* MuPDF's JPEG decoder takes libjpeg's standard error manager, whose
 * warnings ("Corrupt JPEG data: premature end of data segment") go straight
 * to stderr. The link wraps jpeg_std_error (-Wl,--wrap=jpeg_std_error) so
 * that every error manager MuPDF makes stays silent; damaged images are
 * still decoded as far as they go, and fatal errors still reach MuPDF. */
struct jpeg_error_mgr *__real_jpeg_std_error(struct jpeg_error_mgr *err);

static void silent_jpeg_message(j_common_ptr cinfo) { (void)cinfo; }

struct jpeg_error_mgr *__wrap_jpeg_std_error(struct jpeg_error_mgr *err) {
  struct jpeg_error_mgr *manager = __real_jpeg_std_error(err);
  manager->output_message = silent_jpeg_message;
  return manager;
}

static void ignore_message(void *user, const char *message) {
  (void)user;
  (void)message;
}

static tvpdf_status caught_status(fz_context *ctx) {
  return fz_caught(ctx) == FZ_ERROR_MEMORY ? TVPDF_MEMORY : TVPDF_ERROR;
}

fz_context *tvpdf_new_context(size_t store_bytes) {
  fz_context *ctx = fz_new_context(NULL, NULL, store_bytes);
  if (!ctx) return NULL;
  /* The library would print warnings and errors on stderr; the program logs
   * nothing. */
  fz_set_warning_callback(ctx, ignore_message, NULL);
  fz_set_error_callback(ctx, ignore_message, NULL);
  fz_try(ctx) { fz_register_document_handlers(ctx); }
  fz_catch(ctx) {
    fz_drop_context(ctx);
    return NULL;
  }
  return ctx;
}

void tvpdf_drop_context(fz_context *ctx) { fz_drop_context(ctx); }

static tvpdf_status open_stream(fz_context *ctx, const unsigned char *data, size_t size, fz_document **doc) {
  fz_stream *volatile stm = NULL;
  fz_document *volatile opened = NULL;
  tvpdf_status status = TVPDF_OK;
  fz_try(ctx) {
    stm = fz_open_memory(ctx, data, size);
    opened = fz_open_document_with_stream(ctx, "application/pdf", stm);
  }
  fz_always(ctx) { fz_drop_stream(ctx, stm); }
  fz_catch(ctx) {
    status = fz_caught(ctx) == FZ_ERROR_MEMORY ? TVPDF_MEMORY : TVPDF_DAMAGED;
  }
  *doc = opened;
  return status;
}

static tvpdf_status unlock_and_count(fz_context *ctx, fz_document *doc, int *page_count, int *repaired) {
  volatile tvpdf_status status = TVPDF_OK;
  volatile int count = 0;
  pdf_document *pdf = pdf_specifics(ctx, doc);
  fz_try(ctx) {
    if (fz_needs_password(ctx, doc) && !fz_authenticate_password(ctx, doc, "")) {
      status = TVPDF_PASSWORD;
    } else {
      count = fz_count_pages(ctx, doc);
      /* A PDF has at least one page: none means the page tree is lost. */
      if (count <= 0) status = TVPDF_DAMAGED;
    }
  }
  fz_catch(ctx) {
    status = fz_caught(ctx) == FZ_ERROR_MEMORY ? TVPDF_MEMORY : TVPDF_DAMAGED;
  }
  *page_count = count;
  *repaired = pdf ? pdf_was_repaired(ctx, pdf) : 0;
  return status;
}

tvpdf_status tvpdf_open(fz_context *ctx, const unsigned char *data, size_t size, fz_document **doc,
                        int *page_count, int *repaired) {
  fz_document *opened = NULL;
  tvpdf_status status = open_stream(ctx, data, size, &opened);
  *doc = NULL;
  *page_count = 0;
  *repaired = 0;
  if (status != TVPDF_OK) return status;
  status = unlock_and_count(ctx, opened, page_count, repaired);
  if (status != TVPDF_OK) {
    fz_drop_document(ctx, opened);
    return status;
  }
  *doc = opened;
  return TVPDF_OK;
}

void tvpdf_drop_document(fz_context *ctx, fz_document *doc) { fz_drop_document(ctx, doc); }

/* The matrix from the page's own PDF space to the device space MuPDF uses
 * for its output (y down, rotation applied). */
static fz_matrix page_ctm(fz_context *ctx, fz_page *page) {
  fz_matrix ctm = fz_identity;
  pdf_page *pdf = pdf_page_from_fz_page(ctx, page);
  if (pdf) pdf_page_transform(ctx, pdf, NULL, &ctm);
  return ctm;
}

tvpdf_status tvpdf_load_text(fz_context *ctx, fz_document *doc, int index, fz_stext_page **text,
                             fz_matrix *to_page_space) {
  fz_page *volatile page = NULL;
  fz_stext_page *volatile result = NULL;
  volatile tvpdf_status status = TVPDF_OK;
  fz_stext_options options;
  /* Ligatures are expanded (an "fi" glyph gives "fi"); whitespace becomes
   * plain spaces; missing spaces are inferred from gaps between glyphs. */
  options.flags = 0;
  options.scale = 1;
  fz_try(ctx) {
    page = fz_load_page(ctx, doc, index);
    *to_page_space = fz_invert_matrix(page_ctm(ctx, page));
    result = fz_new_stext_page_from_page(ctx, page, &options);
  }
  fz_always(ctx) { fz_drop_page(ctx, page); }
  fz_catch(ctx) { status = caught_status(ctx); }
  *text = result;
  return status;
}

void tvpdf_drop_text(fz_context *ctx, fz_stext_page *text) { fz_drop_stext_page(ctx, text); }

tvpdf_status tvpdf_page_size(fz_context *ctx, fz_document *doc, int index, float *width, float *height) {
  fz_page *volatile page = NULL;
  volatile tvpdf_status status = TVPDF_OK;
  *width = 0;
  *height = 0;
  fz_try(ctx) {
    fz_rect bounds;
    page = fz_load_page(ctx, doc, index);
    bounds = fz_bound_page(ctx, page);
    *width = bounds.x1 - bounds.x0;
    *height = bounds.y1 - bounds.y0;
  }
  fz_always(ctx) { fz_drop_page(ctx, page); }
  fz_catch(ctx) { status = caught_status(ctx); }
  return status;
}

tvpdf_status tvpdf_render_rgb(fz_context *ctx, fz_document *doc, int index, float scale, int width, int height,
                              int stride, unsigned char *samples) {
  fz_page *volatile page = NULL;
  fz_pixmap *volatile pixmap = NULL;
  fz_device *volatile device = NULL;
  volatile tvpdf_status status = TVPDF_OK;
  fz_try(ctx) {
    fz_rect bounds;
    fz_matrix ctm;
    pdf_page *pdf;
    page = fz_load_page(ctx, doc, index);
    bounds = fz_bound_page(ctx, page);
    ctm = fz_concat(fz_translate(-bounds.x0, -bounds.y0), fz_scale(scale, scale));
    pixmap = fz_new_pixmap_with_data(ctx, fz_device_rgb(ctx), width, height, NULL, 0, stride, samples);
    fz_clear_pixmap_with_value(ctx, pixmap, 255);
    device = fz_new_draw_device(ctx, fz_identity, pixmap);
    pdf = pdf_page_from_fz_page(ctx, page);
    if (pdf)
      pdf_run_page_with_usage(ctx, pdf, device, ctm, "Print", NULL);
    else
      fz_run_page(ctx, page, device, ctm, NULL);
    fz_close_device(ctx, device);
  }
  fz_always(ctx) {
    fz_drop_device(ctx, device);
    fz_drop_pixmap(ctx, pixmap);
    fz_drop_page(ctx, page);
  }
  fz_catch(ctx) { status = caught_status(ctx); }
  return status;
}
