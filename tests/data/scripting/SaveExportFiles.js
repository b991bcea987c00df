
function Kelderan_Quillmate_SaveExportFiles(in_exportFolder, in_prefs)
{
  do
  {
    if (! %IsValidDocument%(g_ActiveDoc))
    {
      %ReportMessage%("SaveExportFiles : No activate document.");
      break;
    }
    
    if (g_ActiveDoc.stories.length < 1)
    {
      %ReportCode%(-11006);
    }
    
    if (! %CheckIsValid%("SaveExportFiles", in_exportFolder, "Export Folder"))
    {
      break;
    }
    if (! in_exportFolder.exists)
    {
      in_exportFolder.create();
    }
    if (! in_exportFolder.exists)
    {
      %ReportMessage%("SaveExportFiles : The export folder does not exist.");
      break;
    }
    
    var title = in_prefs.Name;
    var documentFileName = in_prefs.DocumentFile;
    var pdfFileName = in_prefs.PDFFile;
    var includeShortStories = in_prefs.IncludeShortStories;
    var minStoryLength = in_prefs.MinStoryLength;
    var assignmentName = title + "-quillmate-assignment";
    var idmlFileName = "Original.idml";
    var previewsFolderName = "Previews";
    
    if (! includeShortStories && g_ActiveDoc.stories.length > 0)
    {
      var storyFound = false;
      for (var s = g_ActiveDoc.stories.length - 1; s >= 0; s--)
      {
        if (g_ActiveDoc.stories[s].contents.length < minStoryLength)
        {
          continue;
        }
        storyFound = true;
        break;
      }
      if (! storyFound)
      {
        %ReportCode%(-11007);
      }
    }
    
    var documentFile = %NewFile%(in_exportFolder.fsName + "/" + documentFileName);
    if (documentFile.exists)
    {
      %ReportMessage%("Document at export location already exists.");
    }
    %Report%(1025, "", 1);
    g_ActiveDoc = %SaveDocumentCopy%(g_ActiveDoc, documentFile);
    if (! %IsValidDocument%(g_ActiveDoc))
    {
      %ReportCode%(-1022);
      break;
    }
    
    var labelKey = "com.kelderan.quillmate-" + assignmentName;
    if (g_ActiveDoc.extractLabel(labelKey) == "IMPORTED")
    {
      g_ActiveDoc.insertLabel(labelKey, "RE-EXPORTED");
    }
    
    %Report%(1028, "", 30);
    
    for (var c = g_ActiveDoc.colors.length - 1; c >= 0; c--)
    {
      var color = g_ActiveDoc.colors[c];
      if (! %IsValid%(color))
      {
        continue;
      }
      var duplicate = null;
      try
      {
        color.space = color.space;
        duplicate = color.duplicate();
        if (! %IsValid%(duplicate))
        {
          continue;
        }
        duplicate.space = ColorSpace.RGB;
        var colorRGB = duplicate.colorValue[0] + " " + duplicate.colorValue[1] + " " + duplicate.colorValue[2];
        duplicate.remove();
        duplicate = null;
        color.insertLabel("QM_RGB_VAL", colorRGB);
      }
      catch (g_err)
      {
        // A copy left by a failed conversion must not reach the package.
        try
        {
          if (%IsValid%(duplicate))
          {
            duplicate.remove();
          }
        }
        catch (g_err)
        {
        }
      }
    }
    
    var idmlFile = %NewFile%(in_exportFolder.fsName + "/" + idmlFileName);
    g_ActiveDoc.exportFile(ExportFormat.INDESIGN_MARKUP, idmlFile, false);
    
    if (! Kelderan_Quillmate_k_isInCopy)
    {
      %Report%(1026, "", 20);
      var pdfFile = %NewFile%(in_exportFolder.fsName + "/" + pdfFileName);
      %SavePDF%(app, g_ActiveDoc, pdfFile);
      
      %Report%(1027, "", 20);
      var previewsFolder = %NewFolder%(in_exportFolder.fsName + "/" + previewsFolderName);
      %SavePreviews%(g_ActiveDoc, previewsFolder, 20);
    }
  }
  while (false);
}