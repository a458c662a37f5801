#include "platform/gdi/Images.h"
#include "platform/rtl/Files.h"

#include <png.h>

#include <cstring>

namespace gdi {

namespace {

struct TPngReadSource {
    const std::vector<uint8_t>* Data;
    size_t Pos;
};

// libpng reports errors by a long jump; the message is kept so that it can be raised once back in our own frame.
[[noreturn]] void PngError(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}
void PngWarning(png_structp, png_const_charp) {}

uint32_t ReadLE(const std::vector<uint8_t>& d, size_t pos, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | d[pos + static_cast<size_t>(i)];
    return v;
}

// 64 MiB of pixels: far beyond any picture of a form, far below what a declared size could make us allocate.
constexpr uint64_t MaxPngPixels = uint64_t(1) << 24;

} // namespace

TImage DecodePng(const std::vector<uint8_t>& data) {
    if (data.size() < 8 || png_sig_cmp(data.data(), 0, 8) != 0)
        throw EInvalidGraphic("Not a PNG picture");
    // Everything that lives across the long jump is made before it.
    TImage img;
    std::vector<png_bytep> rows;
    std::string error;
    TPngReadSource src{&data, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, PngError, PngWarning);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw EInvalidGraphic("PNG: " + error);
    }
    png_set_read_fn(png, &src, [](png_structp p, png_bytep out, png_size_t n) {
        auto* s = static_cast<TPngReadSource*>(png_get_io_ptr(p));
        if (s->Pos + n > s->Data->size())
            png_error(p, "truncated data");
        std::memcpy(out, s->Data->data() + s->Pos, n);
        s->Pos += n;
    });
    png_read_info(png, info);
    const auto width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    const int colorType = png_get_color_type(png, info);
    if (width == 0 || height == 0 || width > 32768 || height > 32768 || uint64_t(width) * height > MaxPngPixels)
        png_error(png, "picture size out of range");
    // Deflate packs at most about 1032 bytes into one, so a short file cannot hold a large picture: refuse it before
    // the pixels are allocated.
    if (uint64_t(png_get_rowbytes(png, info)) * height > (uint64_t(data.size()) + 1024) * 1032)
        png_error(png, "truncated data");
    img.HasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    img.Width = static_cast<int32_t>(width);
    img.Height = static_cast<int32_t>(height);
    img.Pixels.resize(size_t(width) * height);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = reinterpret_cast<png_bytep>(&img.Pixels[size_t(y) * width]);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return img;
}

TImage DecodeBmp(const std::vector<uint8_t>& d) {
    if (d.size() < 54 || d[0] != 'B' || d[1] != 'M')
        throw EInvalidGraphic("Not a bitmap picture");
    const uint32_t offset = ReadLE(d, 10, 4), headerSize = ReadLE(d, 14, 4);
    const auto width = static_cast<int32_t>(ReadLE(d, 18, 4));
    const auto rawHeight = static_cast<int32_t>(ReadLE(d, 22, 4));
    const uint32_t bits = ReadLE(d, 28, 2), compression = ReadLE(d, 30, 4);
    uint32_t colors = ReadLE(d, 46, 4);
    if (width <= 0 || rawHeight == 0 || width > 32768 || std::abs(rawHeight) > 32768)
        throw EInvalidGraphic("Bitmap size out of range");
    if (compression != 0 && !(compression == 3 && (bits == 32 || bits == 16)))
        throw EInvalidGraphic("Compressed bitmaps are not supported");
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        throw EInvalidGraphic("Unsupported bitmap depth");
    const int32_t height = std::abs(rawHeight);
    const size_t stride = ((size_t(width) * bits + 31) / 32) * 4;
    if (offset > d.size() || stride * size_t(height) > d.size() - offset)
        throw EInvalidGraphic("Truncated bitmap");
    if (colors == 0 && bits <= 8)
        colors = 1u << bits;
    const size_t paletteAt = 14 + headerSize;
    if (bits <= 8 && paletteAt + size_t(colors) * 4 > offset)
        throw EInvalidGraphic("Truncated bitmap palette");
    TImage img;
    img.Width = width;
    img.Height = height;
    img.HasAlpha = bits == 32;
    img.Pixels.resize(size_t(width) * height);
    for (int32_t y = 0; y < height; ++y) {
        const size_t row = offset + stride * size_t(rawHeight > 0 ? height - 1 - y : y);
        for (int32_t x = 0; x < width; ++x) {
            uint32_t p = 0;
            if (bits == 32) {
                p = ReadLE(d, row + size_t(x) * 4, 4);
            } else if (bits == 24) {
                p = 0xFF000000u | ReadLE(d, row + size_t(x) * 3, 3);
            } else {
                const size_t bit = size_t(x) * bits;
                const uint32_t index = (d[row + bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                p = index < colors ? 0xFF000000u | ReadLE(d, paletteAt + size_t(index) * 4, 3) : 0xFF000000u;
            }
            img.At(x, y) = p;
        }
    }
    // A 32-bit bitmap whose alpha bytes are all 0 was written by GDI and is opaque.
    if (img.HasAlpha) {
        bool anyAlpha = false;
        for (uint32_t p : img.Pixels)
            anyAlpha = anyAlpha || (p >> 24) != 0;
        if (!anyAlpha) {
            img.HasAlpha = false;
            for (uint32_t& p : img.Pixels)
                p |= 0xFF000000u;
        }
    }
    return img;
}

TImage ReadImage(const std::filesystem::path& path) {
    const std::string bytes = rtl::ReadFileBytes(path.string());
    const std::vector<uint8_t> data(bytes.begin(), bytes.end());
    if (data.size() >= 2 && data[0] == 'B' && data[1] == 'M')
        return DecodeBmp(data);
    return DecodePng(data);
}

std::vector<uint8_t> EncodePng(const TImage& image) {
    if (image.Width <= 0 || image.Height <= 0)
        throw EInvalidGraphic("Cannot write an empty picture");
    std::vector<uint8_t> out;
    std::string error;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, PngError, PngWarning);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw EInvalidGraphic("PNG: " + error);
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* o = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            o->insert(o->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.Width), static_cast<png_uint_32>(image.Height), 8,
                 image.HasAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_bgr(png);
    if (!image.HasAlpha)
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (int32_t y = 0; y < image.Height; ++y)
        png_write_row(png, reinterpret_cast<png_const_bytep>(&image.Pixels[size_t(y) * image.Width]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

void WritePng(const TImage& image, const std::filesystem::path& path) {
    const std::vector<uint8_t> data = EncodePng(image);
    rtl::AtomicWriteFile(path.string(), std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

TImage ImageFromBitmap(HBITMAP bitmap, bool withAlpha) {
    TImage img;
    img.Width = bitmap->Width;
    img.Height = bitmap->Height;
    img.HasAlpha = withAlpha;
    img.Pixels.reserve(size_t(img.Width) * img.Height);
    for (int32_t y = 0; y < img.Height; ++y)
        for (int32_t x = 0; x < img.Width; ++x)
            img.Pixels.push_back(withAlpha ? bitmap->Row(y)[x] : bitmap->Row(y)[x] | 0xFF000000u);
    return img;
}

HBITMAP BitmapFromImage(const TImage& image, bool premultiply) {
    HBITMAP b = CreateBitmap(image.Width, image.Height);
    if (!b)
        return nullptr;
    for (int32_t y = 0; y < image.Height; ++y)
        for (int32_t x = 0; x < image.Width; ++x) {
            uint32_t p = image.At(x, y);
            if (premultiply) {
                const uint32_t a = p >> 24;
                uint32_t q = a << 24;
                for (int shift = 0; shift < 24; shift += 8)
                    q |= ((((p >> shift) & 0xFF) * a + 127) / 255) << shift;
                p = q;
            }
            b->Row(y)[x] = p;
        }
    return b;
}

} // namespace gdi
