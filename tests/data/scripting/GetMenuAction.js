
function Kelderan_Quillmate_GetMenuAction(in_actionName)
{
  var menuAction;
  try
  {
    menuAction = app.scriptMenuActions.itemByName(in_actionName);
    menuAction.name;
  }
  catch (g_err)
  {
    menuAction = null;
  }
  
  return menuAction;
}