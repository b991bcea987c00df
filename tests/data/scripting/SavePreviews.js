
function Kelderan_Quillmate_SavePreviews(in_Document, in_folder, in_progress)
{
  if (! %CheckIsValid%("SavePreviews", in_folder, "Previews Folder"))
  {
    return;
  }
  
  if (! in_folder.exists)
  {
    in_folder.create();
  }
  if (! in_folder.exists)
  {
    %ReportMessage%("SavePreviews : The previews folder does not exist.");
    return;
  }
  
  var folderLocation = in_folder.fsName;
  
  var prefs = app.jpegExportPreferences;
  prefs.jpegRenderingStyle = JPEGOptionsFormat.BASELINE_ENCODING;
  prefs.jpegQuality = JPEGOptionsQuality.MEDIUM;
  if (Kelderan_Quillmate_g_indesignScriptVersion >= 7.0)
  {
    prefs.exportResolution = 128;
  }
  else
  {
    prefs.resolution = 128;
  }
  prefs.exportingSpread = false;
  prefs.jpegExportRange = ExportRangeOrAllPages.EXPORT_RANGE;
  
  var pageName = function (in_section, in_page)
  {
    var name = in_section.name;
    if (in_section.includeSectionPrefix && name.indexOf(in_section.sectionPrefix) == 0)
    {
      name = name.substring(in_section.sectionPrefix.length);
    }
    return name + in_page.name;
  };
  
  var pages = %CollectionToArray%(in_Document.pages);
  var pagesNum = pages.length;
  var progressNum = pagesNum + in_Document.masterSpreads.count();
  var progressAmt = in_progress / progressNum;
  
  for (var i = 0; i < pagesNum; i++)
  {
    var page = pages[i];
    if (! %CheckIsValid%("SavePreviews", page, "Page"))
    {
      continue;
    }
    var pageFile = %NewFile%(folderLocation + "/" + page.id + ".jpg");
    var section = page.appliedSection;
    if (! %CheckIsValid%("SavePreviews", section, "Section"))
    {
      continue;
    }
    var pageString = pageName(section, page);
    prefs.pageString = pageString;
    in_Document.exportFile(ExportFormat.JPG, pageFile, false);
    if (%IsValid%(pageFile) && pageFile.exists)
    {
      %ReportProgress%(progressAmt, "Exported Page #" + pageString);
    }
    else
    {
      %ReportMessage%("SavePreviews : Failed to export Page #" + pageString);
    }
  }
  
  for (var m = 0; m < in_Document.masterSpreads.count(); m++)
  {
    var masterSpread = in_Document.masterSpreads.item(m);
    in_Document.spreads.add(LocationOptions.AT_END);
    var newSpread = in_Document.spreads.add(LocationOptions.AT_END);
    if (! %CheckIsValid%("SavePreviews", newSpread, "New Spread"))
    {
      continue;
    }
    newSpread.allowPageShuffle = false;
    var pagesAdd = masterSpread.pages.length - newSpread.pages.length;
    for (var a = 0; a < pagesAdd; a++)
    {
      newSpread.pages.add(LocationOptions.AT_END);
    }
    newSpread.appliedMaster = masterSpread;
    
    var masterPages = %CollectionToArray%(masterSpread.pages);
    var newPages = %CollectionToArray%(newSpread.pages);
    var pairs = Math.min(masterPages.length, newPages.length);
    for (var p = 0; p < pairs; p++)
    {
      var masterPage = masterPages[p];
      if (! %CheckIsValid%("SavePreviews", masterPage, "Master Page"))
      {
        continue;
      }
      var masterFile = %NewFile%(folderLocation + "/" + masterPage.id + ".jpg");
      var newPage = newPages[p];
      if (! %CheckIsValid%("SavePreviews", newPage, "New Page"))
      {
        continue;
      }
      var masterSection = newPage.appliedSection;
      if (! %CheckIsValid%("SavePreviews", masterSection, "Master Section"))
      {
        continue;
      }
      var masterString = pageName(masterSection, newPage);
      prefs.pageString = masterString;
      in_Document.exportFile(ExportFormat.JPG, masterFile, false);
      if (%IsValid%(masterFile) && masterFile.exists)
      {
        %ReportProgress%(progressAmt, "Exported Master Page #" + masterString);
      }
      else
      {
        %ReportMessage%("SavePreviews : Failed to export Master Page #" + masterString);
      }
    }
  }
}