#include "model/spreads/QMDeferredPicture.h"

QMDeferredPicturePtr QMDeferredPicture::Made(const QImage& picture)
{
    auto made = std::make_shared<QMDeferredPicture>(Maker());
    made->p_Picture = picture;
    made->p_Made = true;
    return made;
}

QImage QMDeferredPicture::Get()
{
    const std::lock_guard lock(p_Mutex);
    if (!p_Made) {
        p_Picture = p_Maker ? p_Maker() : QImage();
        p_Made = true;
        // What the maker held (a file's bytes, other pictures) is not needed again.
        p_Maker = nullptr;
    }
    return p_Picture;
}

bool QMDeferredPicture::IsMade() const
{
    const std::lock_guard lock(p_Mutex);
    return p_Made;
}

void QMPictureDecoder::Start(std::vector<QMDeferredPicturePtr> pictures)
{
    Stop();
    if (pictures.empty()) return;
    p_Thread =
        std::jthread([pictures = std::move(pictures)](const std::stop_token& stop) { Run(stop, pictures); });
}

void QMPictureDecoder::Stop()
{
    if (!p_Thread.joinable()) return;
    p_Thread.request_stop();
    p_Thread.join();
}

void QMPictureDecoder::Run(const std::stop_token& stop, const std::vector<QMDeferredPicturePtr>& pictures)
{
    for (const QMDeferredPicturePtr& picture : pictures) {
        if (stop.stop_requested()) return;
        try {
            if (picture) picture->Get();
        } catch (...) {
            // Out of memory here: whoever asks later makes it, or fails, on its own thread.
            return;
        }
    }
}
