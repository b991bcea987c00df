#pragma once

#include "framework/Dictionary.h"
#include "framework/XmlNode.h"
#include "library/core/VizuInterfaces.h"

#include <memory>
#include <QString>
#include <QStringList>

class QPainter;
class QRect;

// A rectangle of double edges, y growing downward. The edges live as named
// attributes ("left", "top", "right", "bottom"), so every read of an edge goes
// through the default text form of a number. Saved as an XML element "bounds".
// Made in two phases (New, or construct then Constructor) so a derived class's
// Load and AttribKeys run.
class VizuBounds : public VizuCloneObj,
                   public VizuXMLObj,
                   public VizuEqualsObj,
                   public VizuAttribObj,
                   public VizuValidObj,
                   public VizuPrintObj,
                   public VizuBoundsObj
{
public:
    static std::shared_ptr<VizuBounds> New(double left, double top, double right, double bottom);
    static std::shared_ptr<VizuBounds> New(const XmlNode& node);

    VizuBounds() = default;
    // The edges are stored as given, in whatever order.
    virtual void Constructor(double left, double top, double right, double bottom);
    virtual void Constructor(const XmlNode& node);

    // Always a plain VizuBounds.
    std::shared_ptr<VizuCloneObj> Clone() override;
    // Edges count as inside; reversed edges contain nothing.
    virtual bool Contains(double x, double y);
    bool Equals(const std::shared_ptr<VizuEqualsObj>& other) override;
    // The nearest coordinate inside.
    virtual double GetContainingX(double x);
    virtual double GetContainingY(double y);
    // Where a window edge proposed at position goes so that a window of size
    // stays inside, or snaps onto the bounds' edge within snap.
    virtual double GetWinBottom(double position, double size, double snap);
    virtual double GetWinLeft(double position, double size, double snap);
    virtual double GetWinRight(double position, double size, double snap);
    virtual double GetWinTop(double position, double size, double snap);
    QStringList GetXMLChildTags() override;
    // A new, unattached element "bounds" with one attribute per edge.
    XmlNode GetXMLObject(XmlDocument& document, VizuXMLExportOptions& options) override;
    QStringList GetXMLTags() override;
    // No width or no height, to four decimals.
    virtual bool IsZero();
    // The text of the value; an unknown key logs an error and gives empty text.
    Variant Attrib(const QString& key) override;
    // Stores the value unchanged; a key not in AttribKeys logs an error.
    void Attrib(const QString& key, const Variant& value) override;
    // "[ left, top, right, bottom ]"
    QString ToString() override;
    // Outline or fill at whole-number position and size, in the painter's pen colour.
    virtual void DrawRect(QPainter* g);
    virtual void FillRect(QPainter* g);
    double GetTop() override;
    double GetLeft() override;
    double GetBottom() override;
    double GetRight() override;
    double GetWidth() override;
    double GetHeight() override;
    void SetLeft(double value) override;
    void SetRight(double value) override;
    void SetBottom(double value) override;
    void SetTop(double value) override;
    // Scales about the origin.
    virtual void Zoom(double factor);
    // Drops the attributes; later reads and writes of an edge raise.
    virtual void Destructor();
    bool IsValid() override;

    // The computed properties: a getter and a setter each.
    double cp_X1();
    void cp_X1(double value);
    double cp_Left();
    void cp_Left(double value);
    double cp_Y1();
    void cp_Y1(double value);
    double cp_Top();
    void cp_Top(double value);
    double cp_X2();
    void cp_X2(double value);
    double cp_Right();
    void cp_Right(double value);
    double cp_Y2();
    void cp_Y2(double value);
    double cp_Bottom();
    void cp_Bottom(double value);
    // Derived values; their setters ignore the value.
    double cp_CenterX();
    void cp_CenterX(double value);
    double cp_CenterY();
    void cp_CenterY(double value);
    double cp_Width();
    void cp_Width(double value);
    double cp_Height();
    void cp_Height(double value);

    // Reached from outside through VizuXMLObj and VizuAttribObj.
    void Load(const XmlNode& node) override;
    // A subclass extends the keys: when the list is empty it calls this first.
    QStringList AttribKeys() override;

protected:
    // Whole-number edges in order: left not above right, top not above bottom.
    virtual void Correct_Bounds();
    virtual void CloneInto(const std::shared_ptr<VizuBounds>& target);

    DictionaryPtr p_Attributes;
    QStringList p_AttributesKeys;

private:
    QRect PixelRect();
    double Edge(const QString& key);
    void SetEdge(const QString& key, double value);
};
