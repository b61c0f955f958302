/*
 * Makes the system's imaging factory after joining COM through ComOnDemand; when creation fails,
 * the returned reference holds nothing.
 */
#include "platform/services.h"

#include "platform/process.h"

#include <objbase.h>
#include <wincodec.h>

namespace platform {

ComRef<IWICImagingFactory> RealServices::imagingFactory() {
    ComOnDemand::need();
    ComRef<IWICImagingFactory> factory;
    CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                     reinterpret_cast<void**>(factory.receive()));
    return factory;
}

}  // namespace platform
