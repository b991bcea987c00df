
// ******************************
// Constants
// ******************************

if (eval("Kelderan_Quillmate_k_isK4Installed") == null)
  const Kelderan_Quillmate_k_isK4Installed = ("k4Publications" in app);
if (eval("Kelderan_Quillmate_k_isMacOS") == null)
  const Kelderan_Quillmate_k_isMacOS = ($.os.substring(0,3) == "Mac");
if (eval("Kelderan_Quillmate_k_isInCopy") == null)
  const Kelderan_Quillmate_k_isInCopy = (app.name.match(/InCopy/i) != null);

// ******************************
// Globals
// ******************************

var Kelderan_Quillmate_g_indesignVersion = parseFloat(app.version);
var Kelderan_Quillmate_g_indesignScriptVersion = parseFloat(app.scriptPreferences.version);

// ******************************

if (eval("Kelderan_Quillmate_Err_General") == null)
  const Kelderan_Quillmate_Err_General = -1;
if (eval("Kelderan_Quillmate_Err_CouldNotCreateNotesLayer") == null)
  const Kelderan_Quillmate_Err_CouldNotCreateNotesLayer = -1004;
if (eval("Kelderan_Quillmate_Err_CouldNotCreateNotesObjectStyle") == null)
  const Kelderan_Quillmate_Err_CouldNotCreateNotesObjectStyle = -1104;
if (eval("Kelderan_Quillmate_Err_CouldNotCreateNotesObjectStyleGroup") == null)
  const Kelderan_Quillmate_Err_CouldNotCreateNotesObjectStyleGroup = -1103;
if (eval("Kelderan_Quillmate_Err_CouldNotCreateNotesParagraphStyle") == null)
  const Kelderan_Quillmate_Err_CouldNotCreateNotesParagraphStyle = -1102;
if (eval("Kelderan_Quillmate_Err_CouldNotCreateNotesParagraphStyleGroup") == null)
  const Kelderan_Quillmate_Err_CouldNotCreateNotesParagraphStyleGroup = -1101;
if (eval("Kelderan_Quillmate_Err_IncorrectActiveDocument") == null)
  const Kelderan_Quillmate_Err_IncorrectActiveDocument = -1024;
if (eval("Kelderan_Quillmate_Err_CouldNotSaveDocument") == null)
  const Kelderan_Quillmate_Err_CouldNotSaveDocument = -1022;
if (eval("Kelderan_Quillmate_Warn_AlreadyApplied") == null)
  const Kelderan_Quillmate_Warn_AlreadyApplied = -11001;
if (eval("Kelderan_Quillmate_Warn_NoStories") == null)
  const Kelderan_Quillmate_Warn_NoStories = -11006;
if (eval("Kelderan_Quillmate_Warn_NoStoriesWithContent") == null)
  const Kelderan_Quillmate_Warn_NoStoriesWithContent = -11007;
if (eval("Kelderan_Quillmate_Warn_EmptyNote") == null)
  const Kelderan_Quillmate_Warn_EmptyNote = -11003;
if (eval("Kelderan_Quillmate_Info_GeneratingDocument") == null)
  const Kelderan_Quillmate_Info_GeneratingDocument = 1005;
if (eval("Kelderan_Quillmate_Info_SavingDoc") == null)
  const Kelderan_Quillmate_Info_SavingDoc = 1025;
if (eval("Kelderan_Quillmate_Info_SavingPDF") == null)
  const Kelderan_Quillmate_Info_SavingPDF = 1026;
if (eval("Kelderan_Quillmate_Info_SavingPreviews") == null)
  const Kelderan_Quillmate_Info_SavingPreviews = 1027;
if (eval("Kelderan_Quillmate_Info_SavingXML") == null)
  const Kelderan_Quillmate_Info_SavingXML = 1028;
if (eval("Kelderan_Quillmate_Info_SettingUpDoc") == null)
  const Kelderan_Quillmate_Info_SettingUpDoc = 1030;

// ******************************
