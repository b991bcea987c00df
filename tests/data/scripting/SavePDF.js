
function Kelderan_Quillmate_SavePDF(in_app, in_Document, in_file)
{
  var prefs = in_app.pdfExportPreferences;
  var presets = in_app.pdfExportPresets;
  var viewPDF = prefs.viewPDF;
  var preset = null;
  var created = false;
  
  prefs.viewPDF = false;
  try
  {
    preset = presets.itemByName("Quillmate");
    if (! %IsValid%(preset))
    {
      preset = presets.add({name: "Quillmate"});
      created = true;
    }
    
    in_Document.exportFile(ExportFormat.PDF_TYPE, in_file, false, preset);
    
    if (! created)
    {
      %ReportMessage%("Quillmate PDF preset already existed.");
    }
  }
  finally
  {
    try
    {
      if (created)
      {
        preset.remove();
      }
    }
    finally
    {
      prefs.viewPDF = viewPDF;
    }
  }
}