#include "toolkit/image_formats_warm_up.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <system_error>

namespace zeb {

image_formats_warm_up::image_formats_warm_up()
{
    try {
        thread_ = std::thread([] {
            // Bytes of no format: every plugin is asked whether it reads them.
            QByteArray nothing;
            QBuffer buffer(&nothing);
            buffer.open(QIODevice::ReadOnly);
            QImageReader::imageFormat(&buffer);
        });
    } catch (const std::system_error&) {
        // No thread: the first image read loads the plugins, as without this.
    }
}

image_formats_warm_up::~image_formats_warm_up()
{
    if (thread_.joinable())
        thread_.join();
}

}  // namespace zeb
