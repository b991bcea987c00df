
function Kelderan_Quillmate_RemoveMenuAction(in_actionName)
{
  var result = false;
  
  try
  {
    var menuAction = %GetMenuAction%(in_actionName);
    if (menuAction != null)
    {
      try
      {
        while (menuAction.eventListeners.length > 0)
        {
          menuAction.eventListeners.firstItem().remove();
        }
      }
      catch (g_err) {}
      
      menuAction.remove();
      result = true;
    }
  }
  catch (g_err) {}
  
  return result;
}