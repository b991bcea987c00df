
function Kelderan_Quillmate_RemoveMenu(in_menuName)
{
  var result = false;
  
  try
  {
    var menu = %GetMenu%(in_menuName);
    if (menu != null)
    {
      menu.remove();
      result = true;
    }
  }
  catch (g_err) {}
  
  return result;
}