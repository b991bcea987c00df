#targetengine "com.kelderan.quillmate"

var g_err;

try
{
  
  
  $CONSTANTS
  
  
  var g_ActiveDoc = null;
  var g_progress = 0;
  var g_DocumentFile = Kelderan_Quillmate_NewFile("$DIR/Brochure.indd");
  var g_reportFile = Kelderan_Quillmate_NewFile("$DIR/Test.rep");
  var g_logFile = Kelderan_Quillmate_NewFile("$DIR/Logs/Quillmate Log.xml");
  
  Kelderan_Quillmate_CreateFrettleSet();
  function Kelderan_Quillmate_CreateFrettleSet()
  {
    
    var frettleSetContentsFolder = Kelderan_Quillmate_NewFolder("$DIR/Brochure.qmts");
    
    var frettleSetPrefs = {};
    frettleSetPrefs.Name = "Brochure";
    frettleSetPrefs.PDFFile = "Brochure.pdf";
    
    
    var oldUILevel = Kelderan_Quillmate_GetUILevel();
    Kelderan_Quillmate_SetUILevel(UserInteractionLevels.NEVER_INTERACT);
    
    var oldScriptVersion = Kelderan_Quillmate_GetScriptVersion();
    Kelderan_Quillmate_SetScriptVersionToAppVersion();
    
    var oldRedraw = Kelderan_Quillmate_IsRedrawEnabled();
    Kelderan_Quillmate_EnableRedraw(false);
    
    try
    {
      Kelderan_Quillmate_CreateFrettleSetAction(frettleSetContentsFolder, frettleSetPrefs);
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