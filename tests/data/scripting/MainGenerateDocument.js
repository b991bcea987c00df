#targetengine "com.kelderan.quillmate"

var g_err;

try
{
  
  
  $CONSTANTS
  
  
  var g_ActiveDoc = null;
  var g_progress = 0;
  var g_name = "Brochure";
  var g_reportFile = Kelderan_Quillmate_NewFile("$DIR/Test.rep");
  var g_logFile = Kelderan_Quillmate_NewFile("$DIR/Logs/Quillmate Log.xml");
  
  Kelderan_Quillmate_GenerateDocument();
  function Kelderan_Quillmate_GenerateDocument()
  {
    
    var importFile = Kelderan_Quillmate_NewFile("$DIR/Frettled.idml");
    var notesFile = Kelderan_Quillmate_NewFile("$DIR/Notes.xml");
    var destFile = Kelderan_Quillmate_NewFile("$DIR/New.indd");
    
    var oldUILevel = Kelderan_Quillmate_GetUILevel();
    Kelderan_Quillmate_SetUILevel(UserInteractionLevels.NEVER_INTERACT);
    
    var oldScriptVersion = Kelderan_Quillmate_GetScriptVersion();
    Kelderan_Quillmate_SetScriptVersionToAppVersion();
    
    var oldRedraw = Kelderan_Quillmate_IsRedrawEnabled();
    Kelderan_Quillmate_EnableRedraw(false);
    
    var noteShadows = false;
    var noteOpacity = 100;
    
    try
    {
      Kelderan_Quillmate_GenerateDocument_Action(importFile, notesFile, destFile, noteShadows, noteOpacity);
    }
    catch (g_err)
    {
      Kelderan_Quillmate_ReportCode(Kelderan_Quillmate_Err_General, g_err);
      throw g_err;
    }
    finally
    {
      Kelderan_Quillmate_EnableRedraw(oldRedraw);
      Kelderan_Quillmate_SetScriptVersion(oldScriptVersion);
      Kelderan_Quillmate_SetUILevel(oldUILevel);
    }
    
  }
}
catch (g_err)
{
  alert("Script failed with error: " + g_err);
}