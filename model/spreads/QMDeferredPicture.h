#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <QImage>
#include <stop_token>
#include <thread>
#include <vector>

class QMDeferredPicture;
using QMDeferredPicturePtr = std::shared_ptr<QMDeferredPicture>;

// A picture made once, when it is first asked for: whichever thread asks
// first makes it, any other asking meanwhile waits for that one. The maker
// holds only what it needs (bytes, sizes, other deferred pictures), never a
// model object, so it may run on any thread and outlive its page or spread.
class QMDeferredPicture
{
public:
    using Maker = std::function<QImage()>;

    explicit QMDeferredPicture(Maker maker) : p_Maker(std::move(maker)) {}
    // One already made.
    static QMDeferredPicturePtr Made(const QImage& picture);

    QMDeferredPicture(const QMDeferredPicture&) = delete;
    QMDeferredPicture& operator=(const QMDeferredPicture&) = delete;

    // The same picture at every call (one cache key); made now if need be.
    QImage Get();
    bool IsMade() const;

private:
    mutable std::mutex p_Mutex;
    Maker p_Maker;
    QImage p_Picture;
    bool p_Made = false;
};

// Makes deferred pictures on a thread of its own, in the order given, so
// that they are ready before they are asked for. Stopping (or destroying it)
// waits for the picture under way and makes no more; the others are still
// made when asked for.
class QMPictureDecoder
{
public:
    QMPictureDecoder() = default;
    ~QMPictureDecoder() { Stop(); }
    QMPictureDecoder(const QMPictureDecoder&) = delete;
    QMPictureDecoder& operator=(const QMPictureDecoder&) = delete;

    // Stops the pictures under way, then starts on these.
    void Start(std::vector<QMDeferredPicturePtr> pictures);
    void Stop();

private:
    static void Run(const std::stop_token& stop, const std::vector<QMDeferredPicturePtr>& pictures);

    std::jthread p_Thread;
};
