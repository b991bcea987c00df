// Pictures made when first asked for, from any thread, and the decoder that
// makes them ahead: made once however many threads ask at once, the same
// picture every time, and a stop that waits for the picture under way and
// makes no more.
#include "model/spreads/QMDeferredPicture.h"

#include <atomic>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

namespace {

QImage Filled(QColor colour)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// A maker that waits, once started, until it is let go.
class Gate
{
public:
    QImage Make()
    {
        std::unique_lock lock(m_Mutex);
        m_Started = true;
        m_Changed.notify_all();
        m_Changed.wait(lock, [this] { return m_Open; });
        return Filled(Qt::green);
    }
    void WaitUntilStarted()
    {
        std::unique_lock lock(m_Mutex);
        m_Changed.wait(lock, [this] { return m_Started; });
    }
    void Open()
    {
        const std::lock_guard lock(m_Mutex);
        m_Open = true;
        m_Changed.notify_all();
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_Started = false;
    bool m_Open = false;
};

} // namespace

TEST(QMDeferredPicture, ThreadsAskingAtOnceGetOnePictureMadeOnce)
{
    std::atomic<int> made{0};
    QMDeferredPicture picture([&made] {
        ++made;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return Filled(Qt::red);
    });
    EXPECT_FALSE(picture.IsMade());
    std::vector<qint64> keys(8);
    {
        std::vector<std::jthread> threads;
        for (qint64& key : keys)
            threads.emplace_back([&picture, &key] { key = picture.Get().cacheKey(); });
    }
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(picture.IsMade());
    for (const qint64 key : keys)
        EXPECT_EQ(key, picture.Get().cacheKey());
    EXPECT_EQ(picture.Get().pixelColor(3, 3), QColor(Qt::red));
}

TEST(QMDeferredPicture, AMakerThatFailsIsAskedAgain)
{
    int calls = 0;
    QMDeferredPicture picture([&calls]() -> QImage {
        if (++calls == 1) throw std::bad_alloc();
        return Filled(Qt::blue);
    });
    EXPECT_THROW(picture.Get(), std::bad_alloc);
    EXPECT_FALSE(picture.IsMade());
    EXPECT_EQ(picture.Get().pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(QMDeferredPicture::Made(QImage())->IsMade());
}

TEST(QMPictureDecoder, MakesThePicturesAheadInOrder)
{
    std::vector<int> order;
    std::mutex orderMutex;
    std::vector<QMDeferredPicturePtr> pictures;
    for (int i = 0; i < 4; ++i)
        pictures.push_back(std::make_shared<QMDeferredPicture>([i, &order, &orderMutex] {
            const std::lock_guard lock(orderMutex);
            order.push_back(i);
            return Filled(Qt::white);
        }));
    {
        QMPictureDecoder decoder;
        decoder.Start(pictures);
        for (const QMDeferredPicturePtr& picture : pictures)
            while (!picture->IsMade())
                std::this_thread::yield();
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

// The owner goes (an assignment closed or loaded again) while a picture is
// being made: the stop waits for that one and makes no more; the others are
// still made when asked for.
TEST(QMPictureDecoder, AStopWaitsForThePictureUnderWayAndMakesNoMore)
{
    Gate gate;
    std::atomic<int> later{0};
    std::vector<QMDeferredPicturePtr> pictures{
        std::make_shared<QMDeferredPicture>([&gate] { return gate.Make(); })};
    for (int i = 0; i < 3; ++i)
        pictures.push_back(std::make_shared<QMDeferredPicture>([&later] {
            ++later;
            return Filled(Qt::black);
        }));
    QMPictureDecoder decoder;
    decoder.Start(pictures);
    gate.WaitUntilStarted();
    std::jthread opener([&gate] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        gate.Open();
    });
    decoder.Stop();
    EXPECT_TRUE(pictures[0]->IsMade());
    EXPECT_EQ(later, 0);
    EXPECT_EQ(pictures[3]->Get().pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(later, 1);
    // Started again, it takes up what is left; stopping twice is harmless.
    decoder.Start(pictures);
    decoder.Stop();
    decoder.Stop();
}
