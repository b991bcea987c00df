#pragma once

// Shared by the tests of paragraph items and styles: a control with a
// document and the fake measurer, item factories and the XML text of items
// and styles.

#include "../base/KitTestSupport.h"
#include "framework/XmlDocument.h"
#include "textkit/control/FTHeadlessControl.h"
#include "textkit/document/FTDocument.h"
#include "textkit/graphics/FTGraphics.h"
#include "textkit/runs/FTCharacterStyle.h"
#include "textkit/runs/FTStyleRun.h"
#include "textkit/runs/FTTab.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <QImage>

namespace kittest {

// The fake measurer at size 12 gives 6 pixels per character, ascent 10 and
// line height 15.
class RunFixture : public ::testing::Test
{
protected:
    RunFixture()
    {
        control.setDefaultFontSize(12);
        control.setDefaultFont(QStringLiteral("Body Sans"));
        document = FTDocument::create(&control, control.BackgroundColor);
        control.setDoc(document);
    }

    std::shared_ptr<FTStyleRun> Run(const QString& text)
    {
        return std::make_shared<FTStyleRun>(&control, text, true, -1);
    }
    std::shared_ptr<FTTab> Tab() { return std::make_shared<FTTab>(&control, true); }

    // The element an item writes, as XML text.
    static QString ItemXml(FTObject& item)
    {
        const auto xml = XmlDocument::Create();
        const XmlNode root = xml->AppendChild(xml->CreateElement(QStringLiteral("FTParagraph")));
        item.getXML(*xml, root);
        return root.FirstChild().ToString();
    }

    // The element a style writes under the given name, as XML text.
    static QString StyleXml(const FTCharacterStyle& style, const QString& name)
    {
        return StyleElement(style, name).ToString();
    }
    static XmlNode StyleElement(const FTCharacterStyle& style, const QString& name)
    {
        const auto xml = XmlDocument::Create();
        const XmlNode element = xml->AppendChild(xml->CreateElement(name));
        style.getXML(element);
        return element;
    }

    // An element parsed from XML text.
    static XmlNode Element(const QString& text) { return XmlDocument::Create(text)->DocumentElement(); }

    // Draws on a white image and returns it.
    static QImage Drawn(int width, int height, const std::function<void(FTGraphics&)>& draw)
    {
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            FTGraphics g(image);
            draw(g);
        }
        return image;
    }

    FakeMeasurerScope measurer;
    FTHeadlessControl control;
    FTDocumentPtr document;
};

} // namespace kittest
