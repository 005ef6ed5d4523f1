/*
 * Recognises JPEG, PNG and BMP data by their leading bytes and decodes it with libjpeg, libpng's
 * simplified API or Qt's BMP reader. Every decoder refuses images with an empty side or more than
 * EnBuyukResimPikseli pixels, and returns a null QImage on any failure rather than a partial
 * picture. libjpeg's fatal errors are turned into a longjmp back into one of two small step
 * functions, which then return false.
 */
#include "ui/resimcoz.h"

#include <QLoggingCategory>

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
// jerror.h needs jpeglib.h first.
#include <jerror.h>
#include <png.h>

namespace zelvora {

namespace {

// Only warnings are enabled by default, so the decoders' debug messages stay silent unless this
// category is turned on.
Q_LOGGING_CATEGORY(lcResim, "zelvora.resim", QtWarningMsg)

bool boyutUygun(qint64 en, qint64 boy)
{
    // A zero or negative side is refused, as is an area over the limit.
    return en > 0 && boy > 0 && en * boy <= EnBuyukResimPikseli;
}

// libjpeg's default error_exit ends the process; ours jumps back to the
// decoding step that armed it. The jumps stay inside the two small functions
// below, which hold nothing with a destructor.
struct JpegHata
{
    // The mgr field must stay first: libjpeg holds a pointer to it, and the handlers cast that
    // pointer back to the whole struct.
    jpeg_error_mgr mgr;
    std::jmp_buf donus;
    bool eksikVeri;
};

// libjpeg requires error_exit not to return, so this jumps to whichever step function last armed
// donus.
[[noreturn]] void jpegHataCikis(j_common_ptr cinfo)
{
    auto *hata = reinterpret_cast<JpegHata *>(cinfo->err);
    std::longjmp(hata->donus, 1);
}

// libjpeg passes a negative level for warnings; positive trace levels are ignored here.
void jpegMesaj(j_common_ptr cinfo, int seviye)
{
    auto *hata = reinterpret_cast<JpegHata *>(cinfo->err);
    // A picture cut short is filled with grey by libjpeg; we would rather
    // show nothing than half a picture.
    if (seviye < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF)
        hata->eksikVeri = true;
}

// This replaces libjpeg's printing to stderr with the debug log.
void jpegYazdir(j_common_ptr cinfo)
{
    char metin[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, metin);
    qCDebug(lcResim) << "libjpeg:" << metin;
}

bool jpegBaslat(jpeg_decompress_struct *cinfo, JpegHata *hata, const unsigned char *veri,
                unsigned long uzunluk)
{
    // setjmp returns nonzero when jpegHataCikis jumps back here, so any fatal libjpeg error in
    // this step becomes false.
    if (setjmp(hata->donus))
        return false;
    jpeg_create_decompress(cinfo);
    jpeg_mem_src(cinfo, veri, uzunluk);
    if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK)
        return false;
    // Both branches produce four bytes a pixel, which matches the Format_RGBX8888 image that
    // receives them.
    if (cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK)
        cinfo->out_color_space = JCS_CMYK;
    else
        cinfo->out_color_space = JCS_EXT_RGBX;
    // The size is checked after the header is read, but before decompression allocates its
    // buffers.
    if (!boyutUygun(cinfo->image_width, cinfo->image_height))
        return false;
    jpeg_start_decompress(cinfo);
    return cinfo->output_components == 4;
}

// donus is armed again here because the frame jpegBaslat armed has already returned, so a jump
// into it would no longer be valid.
bool jpegSatirlar(jpeg_decompress_struct *cinfo, JpegHata *hata, unsigned char *bitler, qsizetype satirBoyu)
{
    if (setjmp(hata->donus))
        return false;
    while (cinfo->output_scanline < cinfo->output_height) {
        // Each row is decoded straight into the image's own scan line, using bytesPerLine as the
        // stride.
        JSAMPROW satir = bitler + qsizetype(cinfo->output_scanline) * satirBoyu;
        if (jpeg_read_scanlines(cinfo, &satir, 1) != 1)
            return false;
    }
    jpeg_finish_decompress(cinfo);
    // When data ran out, libjpeg has finished the picture with filler, so the result is refused.
    return !hata->eksikVeri;
}

// Adobe writes CMYK JPEGs inverted; this is the conversion every viewer uses.
void cmykCevir(QImage &resim)
{
    for (int y = 0; y < resim.height(); ++y) {
        uchar *p = resim.scanLine(y);
        for (int x = 0; x < resim.width(); ++x, p += 4) {
            const int k = p[3];
            // Multiplying the stored inverted channel by the stored K gives RGB; for example,
            // C=200 and K=128 gives 200*128/255 = 100.
            p[0] = uchar(p[0] * k / 255);
            p[1] = uchar(p[1] * k / 255);
            p[2] = uchar(p[2] * k / 255);
            p[3] = 255;
        }
    }
}

QImage jpegCoz(const QByteArray &bytes)
{
    jpeg_decompress_struct cinfo{};
    JpegHata hata{};
    // jpeg_std_error fills in the defaults, and three of its handlers are then replaced.
    cinfo.err = jpeg_std_error(&hata.mgr);
    hata.mgr.error_exit = jpegHataCikis;
    hata.mgr.emit_message = jpegMesaj;
    hata.mgr.output_message = jpegYazdir;

    QImage resim;
    if (jpegBaslat(&cinfo, &hata, reinterpret_cast<const unsigned char *>(bytes.constData()),
                   static_cast<unsigned long>(bytes.size()))) {
        const bool cmyk = cinfo.out_color_space == JCS_CMYK;
        // output_width and output_height are only set by jpeg_start_decompress, which jpegBaslat
        // has run at this point.
        resim = QImage(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGBX8888);
        // A null image here means the allocation failed, so no row is read into it.
        if (resim.isNull() || !jpegSatirlar(&cinfo, &hata, resim.bits(), resim.bytesPerLine()))
            resim = QImage();
        else if (cmyk)
            cmykCevir(resim);
    }
    // Runs on every path, including after a jump or a refused header, and releases what libjpeg
    // allocated.
    jpeg_destroy_decompress(&cinfo);
    return resim;
}

QImage pngCoz(const QByteArray &bytes)
{
    png_image png{};
    // The simplified API checks this version field before it reads anything.
    png.version = PNG_IMAGE_VERSION;
    // This step reads only the header; the pixels come later, in png_image_finish_read.
    if (!png_image_begin_read_from_memory(&png, bytes.constData(), size_t(bytes.size()))) {
        qCDebug(lcResim) << "libpng:" << png.message;
        png_image_free(&png);
        return QImage();
    }
    // The size is checked before the pixel buffer is allocated.
    if (!boyutUygun(png.width, png.height)) {
        png_image_free(&png);
        return QImage();
    }
    // libpng converts any colour type and bit depth to 8-bit RGBA, matching Format_RGBA8888.
    png.format = PNG_FORMAT_RGBA;
    QImage resim(int(png.width), int(png.height), QImage::Format_RGBA8888);
    if (resim.isNull()) {
        png_image_free(&png);
        return QImage();
    }
    // The stride in components, as libpng counts it.
    const png_int_32 adim = png_int_32(resim.bytesPerLine());
    // With one byte per component, the byte stride is also the stride in components. The null
    // pointers mean no background colour and no colour map.
    if (!png_image_finish_read(&png, nullptr, resim.bits(), adim, nullptr)) {
        qCDebug(lcResim) << "libpng:" << png.message;
        png_image_free(&png);
        return QImage();
    }
    png_image_free(&png);
    return resim;
}

QImage bmpCoz(const QByteArray &bytes)
{
    // The signature is checked again because callers may pass a type of their own choosing to
    // ResimCoz.
    if (ResimTuruBul(bytes) != ResimTuru::Bmp)
        return QImage();
    QImage resim = QImage::fromData(bytes, "BMP");
    if (resim.isNull() || !boyutUygun(resim.width(), resim.height()))
        return QImage();
    return resim;
}

} // namespace

// Compares the first bytes with each format's signature. Empty or unrecognised data gives nullopt.
std::optional<ResimTuru> ResimTuruBul(const QByteArray &bytes)
{
    if (bytes.startsWith(QByteArrayLiteral("\xFF\xD8\xFF")))
        return ResimTuru::Jpeg;
    if (bytes.startsWith(QByteArrayLiteral("\x89PNG\r\n\x1A\n")))
        return ResimTuru::Png;
    if (bytes.startsWith(QByteArrayLiteral("BM")))
        return ResimTuru::Bmp;
    return std::nullopt;
}

QImage ResimCoz(const QByteArray &bytes, ResimTuru tur)
{
    // Empty input is refused before any decoder runs.
    if (bytes.isEmpty())
        return QImage();
    switch (tur) {
    case ResimTuru::Jpeg:
        return jpegCoz(bytes);
    case ResimTuru::Png:
        return pngCoz(bytes);
    case ResimTuru::Bmp:
        return bmpCoz(bytes);
    }
    // Reached only for a value outside the enum.
    return QImage();
}

QImage ResimCoz(const QByteArray &bytes)
{
    const std::optional<ResimTuru> tur = ResimTuruBul(bytes);
    // Data that matches no signature gives a null image.
    return tur ? ResimCoz(bytes, *tur) : QImage();
}

} // namespace zelvora
