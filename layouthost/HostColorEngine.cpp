/*
 * Converts colour values between RGB, CMYK and LAB with LittleCMS. One Engine per process opens
 * the profiles and builds the transforms when it is first needed; Convert() then looks up the
 * transform for its pair of spaces, scales the values to LittleCMS's ranges and clips the result.
 * When the CMYK profile cannot be used, the pairs that involve CMYK have no transform and
 * Convert() returns nullopt for them, while RGB and LAB still convert.
 */
#include "layouthost/HostColorEngine.h"

#include <algorithm>
#include <array>
#include <lcms2.h>
#include <memory>
#include <mutex>
#include <QFile>
#include <QStandardPaths>

namespace layouthost::HostColorEngine {

namespace {

using HostColorSpaces::Space;

struct ProfileCloser
{
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

struct TransformDeleter
{
    void operator()(void* transform) const { cmsDeleteTransform(transform); }
};
using Transform = std::unique_ptr<void, TransformDeleter>;

// Must equal the number of Space enumerators, since Index() uses their values as array positions.
constexpr int kSpaces = 3;

int Index(Space space)
{
    return static_cast<int>(space);
}

// These formats take doubles: RGB from 0 to 1, CMYK from 0 to 100 and LAB in its own units.
// Convert() has to scale RGB for that reason.
cmsUInt32Number Format(Space space)
{
    switch (space) {
    case Space::RGB:
        return TYPE_RGB_DBL;
    case Space::CMYK:
        return TYPE_CMYK_DBL;
    case Space::LAB:
        return TYPE_Lab_DBL;
    }
    return TYPE_RGB_DBL;
}

// The profiles and every transform between them, made once for the process.
// Transforms keep no cache, so threads may share them.
class Engine
{
public:
    Engine()
    {
        m_profiles[Index(Space::RGB)] = Profile(cmsCreate_sRGBProfile());
        m_profiles[Index(Space::LAB)] = Profile(cmsCreateLab4Profile(nullptr));
        // Has to run before the loop, which makes transforms just for profiles that are already
        // there.
        LoadCmyk();
        for (const Space from : {Space::RGB, Space::CMYK, Space::LAB})
            for (const Space to : {Space::RGB, Space::CMYK, Space::LAB}) {
                cmsHPROFILE in = m_profiles[Index(from)].get();
                cmsHPROFILE out = m_profiles[Index(to)].get();
                // Leaves a null entry, which Find() returns as such. With all three profiles six
                // transforms are made, without CMYK two.
                if (from == to || !in || !out) continue;
                m_transforms[Index(from)][Index(to)] = Transform(
                    cmsCreateTransform(in, Format(from), out, Format(to), INTENT_RELATIVE_COLORIMETRIC,
                                       cmsFLAGS_BLACKPOINTCOMPENSATION | cmsFLAGS_NOCACHE));
            }
    }

    const ProfileState& Cmyk() const { return m_cmyk; }

    void* Find(Space from, Space to) const { return m_transforms[Index(from)][Index(to)].get(); }

private:
    // Sets loaded last, after the file was found, opened and seen to be CMYK. On an earlier return
    // the profile slot stays null and description tells the reason.
    void LoadCmyk()
    {
        m_cmyk.path =
            QStandardPaths::locate(QStandardPaths::GenericDataLocation, QLatin1String(kCmykProfile));
        if (m_cmyk.path.isEmpty()) {
            m_cmyk.description =
                QStringLiteral("no %1 in the data folders %2")
                    .arg(QLatin1String(kCmykProfile),
                         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)
                             .join(QStringLiteral(", ")));
            return;
        }
        Profile profile(cmsOpenProfileFromFile(QFile::encodeName(m_cmyk.path).constData(), "r"));
        if (!profile || cmsGetColorSpace(profile.get()) != cmsSigCmykData) {
            m_cmyk.description = QStringLiteral("%1 is no CMYK profile").arg(m_cmyk.path);
            return;
        }
        // Zeroed first, so that the text is empty if the profile gives no description.
        char description[256] = {};
        cmsGetProfileInfoASCII(profile.get(), cmsInfoDescription, "en", "US", description,
                               sizeof description);
        m_cmyk.description = QString::fromLatin1(description);
        m_cmyk.loaded = true;
        m_profiles[Index(Space::CMYK)] = std::move(profile);
    }

    std::array<Profile, kSpaces> m_profiles;
    // Indexed by source, then target. Declared after the profiles, so the transforms are destroyed
    // before them.
    std::array<std::array<Transform, kSpaces>, kSpaces> m_transforms;
    ProfileState m_cmyk;
};

const Engine& TheEngine()
{
    // Initialising a local static is thread-safe, so simultaneous first calls still build one
    // engine.
    static const Engine engine;
    return engine;
}

void ReportMissingProfile(const ProfileState& state)
{
    // Convert() may fail for each colour of a document; the flag keeps that to one log line, also
    // across threads.
    static std::once_flag reported;
    std::call_once(reported, [&state] {
        qWarning("layouthost: CMYK colours cannot be converted through colour management: %s",
                 qPrintable(state.description));
    });
}

// Out of a space's range is out of its gamut: clipped, as the application clips.
std::vector<double> Clipped(std::vector<double> values, Space space)
{
    const auto clip = [&values](size_t i, double low, double high) {
        values[i] = std::clamp(values[i], low, high);
    };
    switch (space) {
    case Space::RGB:
        for (size_t i = 0; i < 3; ++i)
            clip(i, 0, 255);
        break;
    case Space::CMYK:
        for (size_t i = 0; i < 4; ++i)
            clip(i, 0, 100);
        break;
    // a and b are clipped as well, although they have no gamut limit of their own: 130 becomes
    // 127.
    case Space::LAB:
        clip(0, 0, 100);
        clip(1, -128, 127);
        clip(2, -128, 127);
        break;
    }
    return values;
}

} // namespace

// For RGB {255, 0, 0} the transform reads {1, 0, 0}; an RGB result of 0.5 comes back as 127.5,
// since nothing is rounded here.
std::optional<std::vector<double>> Convert(const std::vector<double>& values, Space from, Space to)
{
    if (from == to) return values;
    const Engine& engine = TheEngine();
    void* transform = engine.Find(from, to);
    if (!transform) {
        ReportMissingProfile(engine.Cmyk());
        return std::nullopt;
    }
    // RGB is 0..1 to the engine.
    std::array<double, 4> in{};
    // Both buffers hold four doubles, enough for CMYK, the largest space; a three-component
    // transform leaves the last one alone.
    for (size_t i = 0; i < values.size() && i < in.size(); ++i)
        in[i] = from == Space::RGB ? values[i] / 255 : values[i];
    std::array<double, 4> out{};
    cmsDoTransform(transform, in.data(), out.data(), 1);
    std::vector<double> result(out.begin(), out.begin() + HostColorSpaces::ComponentCount(to));
    // Scaling back must come before Clipped(), whose RGB range is 0 to 255.
    if (to == Space::RGB)
        for (double& value : result)
            value *= 255;
    return Clipped(std::move(result), to);
}

ProfileState CmykProfile()
{
    return TheEngine().Cmyk();
}

} // namespace layouthost::HostColorEngine
