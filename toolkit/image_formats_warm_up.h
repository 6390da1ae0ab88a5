#pragma once
// Qt finds the reader of an image by asking every image format plugin, and
// loads each one for that, the first time it reads an image. The style
// draws the frame of a group box from an image, so the first paint of the
// main window would wait for them all (about 2.5 ms); this loads them on a
// thread of its own while the window is made.

#include <thread>

namespace zeb {

class image_formats_warm_up {
public:
    // After the application object is made.
    image_formats_warm_up();
    // Waits for the thread; before the application object goes.
    ~image_formats_warm_up();
    image_formats_warm_up(const image_formats_warm_up&) = delete;
    image_formats_warm_up& operator=(const image_formats_warm_up&) = delete;

private:
    std::thread thread_;
};

}  // namespace zeb
