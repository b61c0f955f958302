#include "pictures/wic_picture.h"

#include "pictures/core/picture_files.h"
#include "platform/process.h"
#include "platform/services.h"
#include "platform/text.h"

#include <windows.h>
#include <wincodec.h>

#include <stdexcept>

namespace pictures {
namespace {

using platform::ComRef;

}  // namespace

WicPicture::WicPicture(const std::string& path) : path_(path) {
    platform::ComOnDemand::need();
    HRESULT hr = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                  reinterpret_cast<void**>(factory_.receive()));
    if (FAILED(hr)) fail(hr);
    ComRef<IWICStream> stream;
    if (FAILED(factory_.get()->CreateStream(stream.receive()))) fail(E_FAIL);
    if (FAILED(stream.get()->InitializeFromFilename(platform::widen(path).c_str(), GENERIC_READ)))
        throw std::runtime_error("Cannot open file " + path);
    ComRef<IWICBitmapDecoder> decoder;
    hr = factory_.get()->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand,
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
    ComRef<IWICFormatConverter> converter;
    if (FAILED(factory_.get()->CreateFormatConverter(converter.receive()))) fail(E_FAIL);
    hr = converter.get()->Initialize(frame.get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr,
                                     0.0, WICBitmapPaletteTypeCustom);
    if (FAILED(hr)) fail(hr);
    pixels_.reset(converter.release());
}

WicPicture::~WicPicture() = default;

void WicPicture::fail(long result) const {
    if (result == E_OUTOFMEMORY) throw PictureTooLarge();
    // No codec takes the file, or the one that does cannot decode it.
    throw std::runtime_error(unknownExtensionMessage(path_));
}

void WicPicture::read(std::uint32_t top, std::uint32_t count, std::uint8_t* bgra) {
    const WICRect rect{0, static_cast<INT>(top), static_cast<INT>(width_), static_cast<INT>(count)};
    const UINT stride = width_ * 4;
    const HRESULT hr = pixels_.get()->CopyPixels(&rect, stride, stride * count, bgra);
    if (FAILED(hr)) fail(hr);
}

std::vector<std::uint8_t> WicPicture::scaled(std::uint32_t width, std::uint32_t height) {
    ComRef<IWICBitmapScaler> scaler;
    if (FAILED(factory_.get()->CreateBitmapScaler(scaler.receive()))) fail(E_FAIL);
    HRESULT hr = scaler.get()->Initialize(pixels_.get(), width, height, WICBitmapInterpolationModeNearestNeighbor);
    if (FAILED(hr)) fail(hr);
    std::vector<std::uint8_t> bgra(std::size_t{width} * height * 4);
    hr = scaler.get()->CopyPixels(nullptr, width * 4, static_cast<UINT>(bgra.size()), bgra.data());
    if (FAILED(hr)) fail(hr);
    return bgra;
}

PreviewImage loadWicPreview(const std::string& path, const PreviewBox& box) {
    WicPicture picture(path);
    const int width = static_cast<int>(picture.width());
    const int height = static_cast<int>(picture.height());
    const FitSize dib = previewDibSize(width, height, box.width, box.height);
    const std::vector<std::uint8_t> bgra =
        picture.scaled(static_cast<std::uint32_t>(dib.width), static_cast<std::uint32_t>(dib.height));
    return bgraPreview(width, height, dib.width, dib.height, bgra.data(), platform::services().desktopColour());
}

}  // namespace pictures
