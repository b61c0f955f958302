#include "pictures/wic_picture.h"

#include "pictures/core/decoded_rows.h"
#include "pictures/core/exif.h"
#include "pictures/core/fit.h"
#include "pictures/core/header_size.h"
#include "pictures/core/picture_files.h"
#include "pictures/picture_file.h"
#include "platform/core/paths.h"
#include "platform/services.h"
#include "platform/text.h"

#include <windows.h>
#include <wincodec.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <optional>
#include <stdexcept>
#include <vector>

namespace pictures {
namespace {

using platform::ComRef;

// The picture file as the codecs read it: an IStream over the file the
// services opened (so long paths open as every other file does, and tests
// can break its reads). A read that fails keeps its exception for the caller.
class FileStream final : public IStream {
public:
    explicit FileStream(const std::string& path) : file_(path) {}

    std::exception_ptr failure() const { return failure_; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ISequentialStream) || IsEqualIID(iid, IID_IStream)) {
            *out = static_cast<IStream*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG count, ULONG* read) override {
        ULONG total = 0;
        try {
            if (filePosition_ != position_) {
                file_.rewind();
                file_.skip(position_);
                filePosition_ = position_;
            }
            auto* out = static_cast<std::uint8_t*>(buffer);
            while (total < count) {
                const std::size_t got = file_.read(out + total, count - total);
                if (got == 0) break;
                total += static_cast<ULONG>(got);
            }
        } catch (...) {
            failure_ = std::current_exception();
            filePosition_ = ~std::uint64_t{0};
            if (read) *read = 0;
            return STG_E_READFAULT;
        }
        position_ += total;
        filePosition_ = position_;
        if (read) *read = total;
        return total == count ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Write(const void*, ULONG, ULONG*) override { return STG_E_ACCESSDENIED; }

    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override {
        std::int64_t base = 0;
        if (origin == STREAM_SEEK_CUR) base = static_cast<std::int64_t>(position_);
        else if (origin == STREAM_SEEK_END) base = static_cast<std::int64_t>(file_.size());
        else if (origin != STREAM_SEEK_SET) return STG_E_INVALIDFUNCTION;
        const std::int64_t target = base + move.QuadPart;
        if (target < 0) return STG_E_INVALIDFUNCTION;
        position_ = static_cast<std::uint64_t>(target);
        if (newPosition) newPosition->QuadPart = position_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) override { return STG_E_ACCESSDENIED; }
    HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Revert() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD) override {
        if (!stat) return E_POINTER;
        *stat = STATSTG{};
        stat->type = STGTY_STREAM;
        stat->cbSize.QuadPart = file_.size();
        stat->grfMode = STGM_READ;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IStream**) override { return E_NOTIMPL; }

private:
    ~FileStream() = default;

    PictureFile file_;
    LONG references_ = 1;
    std::uint64_t position_ = 0;
    std::uint64_t filePosition_ = 0;
    std::exception_ptr failure_;
};

// The header's own size and orientation, where this program reads them: a
// size the conversion cannot take is refused before a codec sees the file.
std::optional<HeaderSize> declaredHeader(const std::string& path) {
    PictureFile file(path);
    std::vector<std::uint8_t> head(64 << 10);
    head.resize(file.read(head.data(), head.size()));
    const std::optional<HeaderSize> size = systemPictureSize(head.data(), head.size());
    if (size) bgraBitmapFileSize(size->width, size->height);
    return size;
}

// Whether a codec of the system reads the format the file's extension names
// (HEIF and JPEG XR come with some systems only).
bool systemHasCodecFor(const std::string& path) {
    const std::string ext = lowerAscii(platform::fileExtension(path));
    const GUID* container = nullptr;
    if (ext == ".heic") container = &GUID_ContainerFormatHeif;
    else if (ext == ".jxr") container = &GUID_ContainerFormatWmp;
    else if (ext == ".tif" || ext == ".tiff") container = &GUID_ContainerFormatTiff;
    if (!container) return true;
    const ComRef<IWICImagingFactory> factory = platform::services().imagingFactory();
    if (!factory) return false;
    ComRef<IWICBitmapDecoder> decoder;
    return SUCCEEDED(factory.get()->CreateDecoder(*container, nullptr, decoder.receive()));
}

}  // namespace

WicPicture::WicPicture(const std::string& path) : path_(path) {
    const std::optional<HeaderSize> declared = declaredHeader(path);
    // No imaging component at all: no codec of the system takes the file.
    factory_ = platform::services().imagingFactory();
    if (!factory_) fail(WINCODEC_ERR_COMPONENTNOTFOUND);
    stream_.reset(new FileStream(path));
    ComRef<IWICBitmapDecoder> decoder;
    HRESULT hr = factory_.get()->CreateDecoderFromStream(stream_.get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                                 decoder.receive());
    if (FAILED(hr)) fail(hr);
    ComRef<IWICBitmapFrameDecode> frame;
    hr = decoder.get()->GetFrame(0, frame.receive());
    if (FAILED(hr)) fail(hr);
    UINT w = 0, h = 0;
    hr = frame.get()->GetSize(&w, &h);
    if (FAILED(hr)) fail(hr);
    if (w == 0 || h == 0) fail(E_FAIL);
    // A size the conversion could not take is refused before any decoding.
    bgraBitmapFileSize(w, h);
    width_ = w;
    height_ = h;
    // A HEIF's rotation is the decoder's to carry out or to report.
    orientation_ = declared && declared->format != HeaderFormat::Heif ? declared->orientation
                                                                      : reportedOrientation(*frame.get());
    ComRef<IWICFormatConverter> converter;
    if (FAILED(factory_.get()->CreateFormatConverter(converter.receive()))) fail(E_FAIL);
    hr = converter.get()->Initialize(frame.get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr,
                                     0.0, WICBitmapPaletteTypeCustom);
    if (FAILED(hr)) fail(hr);
    pixels_.reset(converter.release());
}

WicPicture::~WicPicture() = default;

void WicPicture::fail(long result) const {
    // A read the services failed: their own message.
    if (stream_) {
        if (const std::exception_ptr failure = static_cast<FileStream*>(stream_.get())->failure())
            std::rethrow_exception(failure);
    }
    if (result == E_OUTOFMEMORY) throw PictureTooLarge();
    // No codec took the file: the format's own codec is missing, or the file
    // is not what its name says.
    if (result == WINCODEC_ERR_COMPONENTNOTFOUND && !systemHasCodecFor(path_))
        throw std::runtime_error(missingCodecMessage(path_));
    throw PictureDamaged("the codec cannot decode it");
}

void WicPicture::readRect(std::uint32_t left, std::uint32_t top, std::uint32_t columns, std::uint32_t rows,
                          std::uint8_t* bgra) {
    const WICRect rect{static_cast<INT>(left), static_cast<INT>(top), static_cast<INT>(columns),
                       static_cast<INT>(rows)};
    const UINT stride = columns * 4;
    const HRESULT hr = pixels_.get()->CopyPixels(&rect, stride, stride * rows, bgra);
    if (FAILED(hr)) fail(hr);
}

std::vector<std::uint8_t> WicPicture::scaled(std::uint32_t width, std::uint32_t height,
                                             const std::function<void()>& progress) {
    // Each shown pixel is the picture's pixel at the middle of the part it
    // stands for, as a bitmap's preview samples, and only the rows shown are
    // asked of the codec, one at a time: a codec that decodes in strips or
    // tiles decodes only those under them, and nothing holds more than a row
    // (the system's scaler would ask for every row between two shown ones).
    std::vector<std::uint8_t> bgra(std::size_t{width} * height * 4);
    std::vector<std::uint8_t> row(std::size_t{width_} * 4);
    std::vector<std::uint32_t> columns(width);
    for (std::uint32_t x = 0; x < width; ++x)
        columns[x] = static_cast<std::uint32_t>(detail::middleSource(x, width, width_));
    std::uint64_t rowRead = ~std::uint64_t{0};
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint64_t source = detail::middleSource(y, height, height_);
        if (source != rowRead) {
            readRect(0, static_cast<std::uint32_t>(source), width_, 1, row.data());
            rowRead = source;
        }
        std::uint8_t* out = bgra.data() + std::size_t{y} * width * 4;
        for (std::uint32_t x = 0; x < width; ++x) std::memcpy(out + std::size_t{x} * 4, row.data() + std::size_t{columns[x]} * 4, 4);
        if (progress && y % 8 == 7) progress();
    }
    return bgra;
}

int reportedOrientation(IWICBitmapFrameDecode& frame) {
    ComRef<IWICMetadataQueryReader> query;
    if (FAILED(frame.GetMetadataQueryReader(query.receive())) || !query) return kOrientationNormal;
    // The photo property where the codec maps it (JPEG, TIFF); the HEIF
    // decoder's own property, by its name and by its number.
    for (const wchar_t* name : {L"System.Photo.Orientation", L"/heifProps/Orientation", L"/heifProps/{ushort=1}"}) {
        PROPVARIANT value;
        PropVariantInit(&value);
        if (FAILED(query.get()->GetMetadataByName(name, &value))) continue;
        long found = 0;
        if (value.vt == VT_UI2) found = value.uiVal;
        else if (value.vt == VT_UI4) found = static_cast<long>(value.ulVal);
        else if (value.vt == VT_I2) found = value.iVal;
        else if (value.vt == VT_I4) found = value.lVal;
        PropVariantClear(&value);
        if (found >= 1 && found <= 8) return static_cast<int>(found);
    }
    return kOrientationNormal;
}

PreviewImage loadWicPreview(const std::string& path, const PreviewBox& box, const std::function<void()>& progress) {
    WicPicture picture(path);
    const int orientation = picture.orientation();
    const bool turned = swapsSides(orientation);
    const int width = static_cast<int>(turned ? picture.height() : picture.width());
    const int height = static_cast<int>(turned ? picture.width() : picture.height());
    const FitSize dib = previewDibSize(width, height, box.width, box.height);
    // Scaled as stored, then turned: only the shown pixels are turned.
    const auto dibWidth = static_cast<std::uint32_t>(dib.width), dibHeight = static_cast<std::uint32_t>(dib.height);
    std::vector<std::uint8_t> bgra =
        turned ? picture.scaled(dibHeight, dibWidth, progress) : picture.scaled(dibWidth, dibHeight, progress);
    if (orientation != kOrientationNormal)
        bgra = turnBgra(bgra.data(), turned ? dibHeight : dibWidth, turned ? dibWidth : dibHeight, orientation);
    return bgraPreview(width, height, dib.width, dib.height, bgra.data(), platform::services().desktopColour());
}

}  // namespace pictures
