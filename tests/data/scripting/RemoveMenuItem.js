
function Kelderan_Quillmate_RemoveMenuItem(in_menuName, in_menuItemName)
{
  var result = false;
  
  try
  {
    var menuItem = %GetMenuItem%(in_menuName, in_menuItemName);
    if (menuItem != null)
    {
      menuItem.remove();
      result = true;
    }
  }
  catch (g_err) {}
  
  return result;
}