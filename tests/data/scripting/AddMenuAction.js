
function Kelderan_Quillmate_AddMenuAction(in_actionName, in_FunctionInvoke, in_FunctionDisplay)
{
  var menuAction;
  
  do
  {
    menuAction = %GetMenuAction%(in_actionName);
    if (menuAction == null)
    {
      menuAction = app.scriptMenuActions.add(in_actionName);
    }
    
    try
    {
      while (menuAction.eventListeners.length > 0)
      {
        menuAction.eventListeners.firstItem().remove();
      }
    }
    catch (g_err) {}
    
    menuAction.eventListeners.add("onInvoke", in_FunctionInvoke);
    menuAction.eventListeners.add("beforeDisplay", in_FunctionDisplay);
  }
  while (false);
  
  return menuAction;
}