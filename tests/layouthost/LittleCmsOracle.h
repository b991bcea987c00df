/*
 * Builds two LittleCMS transforms to sRGB, one from the host's CMYK profile and one from LAB, and
 * uses them to turn colour values into RGB numbers or a QColor. The constructor does all the setup
 * and the conversions only use the two handles it leaves behind, so a caller has to check Ready()
 * before converting.
 */
#pragma once

// LittleCMS on its own, from the profiles the host uses, as the oracle for
// what the host's colours should come to on screen.

#include "layouthost/HostColorEngine.h"
#include "layouthost/HostColorSpaces.h"

#include <algorithm>
#include <cmath>
#include <lcms2.h>
#include <QColor>
#include <QFile>
#include <vector>

namespace qmtest {

class LittleCmsOracle
{
public:
    LittleCmsOracle()
    {
        const QByteArray path = QFile::encodeName(layouthost::HostColorEngine::CmykProfile().path);
        cmsHPROFILE cmyk = cmsOpenProfileFromFile(path.constData(), "r");
        cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
        // One profile that fails to open leaves both transforms null, and Ready() then returns
        // false.
        if (cmyk && srgb && lab) {
            m_fromCmyk = cmsCreateTransform(cmyk, TYPE_CMYK_DBL, srgb, TYPE_RGB_DBL,
                                            INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_BLACKPOINTCOMPENSATION);
            m_fromLab = cmsCreateTransform(lab, TYPE_Lab_DBL, srgb, TYPE_RGB_DBL,
                                           INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_BLACKPOINTCOMPENSATION);
        }
        // A finished transform no longer needs its profiles, so they are closed here, including
        // those that opened when another did not.
        for (cmsHPROFILE profile : {cmyk, srgb, lab})
            if (profile) cmsCloseProfile(profile);
    }
    ~LittleCmsOracle()
    {
        for (cmsHTRANSFORM transform : {m_fromCmyk, m_fromLab})
            if (transform) cmsDeleteTransform(transform);
    }
    // The object owns its handles; a copy would delete them a second time.
    LittleCmsOracle(const LittleCmsOracle&) = delete;
    LittleCmsOracle& operator=(const LittleCmsOracle&) = delete;

    bool Ready() const { return m_fromCmyk && m_fromLab; }

    // CMYK in per cent, or LAB, to RGB from 0 to 255.
    std::vector<double> ToRgb(layouthost::HostColorSpaces::Space from,
                              const std::vector<double>& values) const
    {
        // LittleCMS reads four doubles for CMYK and three for LAB, so values must hold at least
        // that many.
        double out[3] = {};
        cmsDoTransform(from == layouthost::HostColorSpaces::Space::CMYK ? m_fromCmyk : m_fromLab,
                       values.data(), out, 1);
        std::vector<double> rgb;
        // The transform puts white at 1.0, so 0.5 becomes 127.5 and rounds to 128; results outside
        // the range are clamped.
        for (const double value : out)
            rgb.push_back(std::clamp(std::round(value * 255), 0.0, 255.0));
        return rgb;
    }
    QColor Color(layouthost::HostColorSpaces::Space from, const std::vector<double>& values) const
    {
        const std::vector<double> rgb = ToRgb(from, values);
        return QColor(static_cast<int>(rgb[0]), static_cast<int>(rgb[1]), static_cast<int>(rgb[2]));
    }

private:
    cmsHTRANSFORM m_fromCmyk = nullptr;
    cmsHTRANSFORM m_fromLab = nullptr;
};

} // namespace qmtest
