
function Kelderan_Quillmate_AddMenuItem(in_menu, in_menuRef, in_menuItemName, in_menuItemAction)
{
  var menuItem;
  
  do
  {
    var oldMenuItem = %GetMenuItem%(in_menu.title, in_menuItemName);
    if (oldMenuItem != null)
    {
      oldMenuItem.remove();
    }
    
    if (in_menuRef == null)
    {
      menuItem = in_menu.menuItems.add(in_menuItemAction);
      break;
    }
    
    menuItem = in_menu.menuItems.add(in_menuItemAction, LocationOptions.after, in_menuRef);
  }
  while (false);
  
  return menuItem;
}