
function Kelderan_Quillmate_GetMenuItem(in_menuName, in_menuItemName)
{
  var menuItem;
  try
  {
    var menu = %GetMenu%(in_menuName);
    if (menu != null)
    {
      menuItem = menu.menuItems.itemByName(in_menuItemName);
      menuItem.name;
    }
  }
  catch (g_err)
  {
    menuItem = null;
  }
  
  return menuItem;
}