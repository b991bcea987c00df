#pragma once

#include "framework/Color.h"
#include "framework/Dictionary.h"
#include "library/core/VizuInterfaces.h"
#include "model/base/QMData.h"
#include "textkit/rtf/RTFCharacterStyle.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <QString>
#include <QStringList>

class QMCombStyle;
using QMCombStylePtr = std::shared_ptr<QMCombStyle>;

// One distinct mix of the four styles that shape a piece of IDML text: its
// paragraph style, paragraph manual style, character style and character
// manual style (IDs; a manual one may be empty), with the two style names and
// the twelve display attributes resolved from them, under an integer ID the
// editor's runs carry. The registry (QMCombStyles) creates, numbers and fills
// it; afterwards it is read only. It has no file form.
//
// Values are kept as the IDML texts and converted where used: a text reads as
// the number it begins with, a truth value is "true" in any letter case, and
// "FontColor" holds a Color (an empty text reads as black).
//
// Its caches (key list, hash text, editor character style) are filled under
// a lock: the load task fills them and the main thread reads them.
class QMCombStyle : public QMData,
                    public VizuDataObj,
                    public VizuEqualsObj,
                    public VizuIDObj,
                    public VizuValidObj,
                    public VizuXMLObj,
                    public VizuPrintObj,
                    public VizuAttribObj,
                    public VizuDestroyableObj
{
public:
    static QMCombStylePtr New(const QString& paragraphStyleID, const QString& paragraphManualStyleID,
                              const QString& characterStyleID, const QString& characterManualStyleID);

    QMCombStyle();

    // The stored value; an error line and the empty text for a key not stored.
    Variant Attrib(const QString& key) override;
    // Stores only under a key of AttribKeys (letter case ignored) and empties
    // the hash text; other keys are ignored without a message.
    void Attrib(const QString& key, const Variant& value) override;
    // The four IDs stored in this order; the ID is -1 until the registry gives one.
    virtual void Constructor(const QString& paragraphStyleID, const QString& paragraphManualStyleID,
                             const QString& characterStyleID, const QString& characterManualStyleID);
    // Drops the attributes and the key list; the style is not read afterwards.
    void Destructor() override;
    // Another QMCombStyle with the same hash text, letter case ignored.
    bool Equals(const std::shared_ptr<VizuEqualsObj>& other) override;
    // The style list's row (detailed false: "07 - [ Body ]:  Times 12pt") or
    // its six-line description (detailed true), in the current language.
    virtual QString GetContents(bool detailed, int32_t idWidth);
    // "<para>;<para manual>;<char>;<char manual>;", kept until an attribute is stored.
    virtual QString GetHashCode();
    Variant GetID() override;
    // The character style's name, else the paragraph style's, unless each
    // begins with "$ID/"; then the message "DefaultStyle".
    virtual QString GetName();
    // The ID's decimal text, padded with "0" in front to the width.
    virtual QString GetPaddedID(int32_t width);
    // The editor's character style: the larger of the minimum size (-1 for
    // none) and the point size, times 1.3 and made whole; the tinted font
    // colour, darkened when asked and bright; italic for an "Italic" font
    // style; underline and strikethrough. Kept and handed out again while the
    // whole size and the darken flag stay the same.
    virtual RTFCharacterStylePtr GetRTFCharacterStyle(int32_t minimumSize, bool darken);
    QStringList GetXMLChildTags() override;
    // Always nil: a combined style is never written.
    XmlNode GetXMLObject(XmlDocument& document, VizuXMLExportOptions& options) override;
    QStringList GetXMLTags() override;
    virtual bool HasLightColoredFont();
    // A point size below 10 (an empty one counts as 0).
    virtual bool HasSmallFontSize();
    // An ID of 0 or more and an attribute dictionary.
    bool IsValid() override;
    // Checks the node and reads nothing.
    void Load(const XmlNode& node) override;
    void SetID(const Variant& id) override;
    // "Style: <id> [<para>,<para manual>,<char>,<char manual>]"
    QString ToString() override;

    int32_t cp_ID() const { return p_ID; }
    void cp_ID(int32_t id) { p_ID = id; }
    QString cp_ParagraphStyleID();
    void cp_ParagraphStyleID(const QString& id);
    QString cp_ParagraphManualStyleID();
    void cp_ParagraphManualStyleID(const QString& id);
    QString cp_CharacterStyleID();
    void cp_CharacterStyleID(const QString& id);
    QString cp_CharacterManualStyleID();
    void cp_CharacterManualStyleID(const QString& id);

protected:
    // "name", the two names and four IDs, then the twelve display keys: 19 keys.
    QStringList AttribKeys() override;

private:
    // The font colour mixed toward white by its tint.
    Color GetColor();
    RTFCharacterStylePtr BuildRTFCharacterStyle(int32_t wholeSize, bool darken);
    QString TextOf(const QString& key);
    bool TruthOf(const QString& key);

    DictionaryPtr p_Attributes;
    QStringList p_AttributesKeys;
    QString p_HashCode;
    int32_t p_ID = -1;
    RTFCharacterStylePtr p_RTFCharacterStyle;
    int32_t p_RTFCharacterStyleFontSize = 0;
    bool p_RTFCharacterStyleDarken = false;

    // Guards the key list, the hash text and the editor style.
    std::mutex m_cacheMutex;
};
