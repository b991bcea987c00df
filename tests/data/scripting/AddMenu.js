
function Kelderan_Quillmate_AddMenu(in_menuName)
{
  var menu;
  
  do
  {
    menu = %GetMenu%(in_menuName);
    if (menu == null)
    {
      menu = app.menus.item("$ID/Main").submenus.add(in_menuName);
    }
  }
  while (false);
  
  return menu;
}