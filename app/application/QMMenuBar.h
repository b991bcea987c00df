#pragma once

#include "framework/MenuItem.h"

#include <memory>
#include <QString>

// The program's one menu bar: the menu model that the application and every
// window with a menu bar share, so all of them see the same menus and items.
// It only builds the tree with the captions as built; the session localizes
// it and the menu updates decide which entries show, are enabled and checked.
class QMMenuBar : public MenuItem
{
public:
    // The one instance, built on the first call.
    static std::shared_ptr<QMMenuBar> Instance();
    // Lets go of the instance at the end of the program; the next call of
    // Instance builds a new one.
    static void Release();

    QMMenuBar() = default;

protected:
    // Builds the five menus in order.
    virtual void Constructor();
    virtual void FileMenu();
    virtual void AssignmentsMenu();
    virtual void EditMenu();
    virtual void ViewMenu();
    virtual void HelpMenu();

private:
    // Makes an entry with its name, caption as built and auto-enable flag and
    // appends it to the menu of that name on the bar (or to its submenu).
    void Add(const QString& menuName, const QString& name, const QString& text, bool autoEnable,
             e_Role role = e_Role::None, const QString& submenuName = {});
    void AddSeparator(const QString& menuName, const QString& name, const QString& submenuName = {});
    void AddMenu(const QString& name, const QString& text);
};
