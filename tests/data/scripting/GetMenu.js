
function Kelderan_Quillmate_GetMenu(in_menuName)
{
  var menu;
  try
  {
    menu = app.menus.item("$ID/Main").submenus.item(in_menuName);
    menu.title;
  }
  catch (g_err)
  {
    menu = null;
  }
  
  return menu;
}