
function Kelderan_Quillmate_SaveAssignment_Action(in_folder, in_prefs)
{
  var userDocuments = [];
  var ownDocument = null;
  var tempDoc = null;
  var tempCreated = false;
  
  function isUserDocument(in_doc)
  {
    for (var u = 0; u < userDocuments.length; u++)
    {
      if (userDocuments[u] == in_doc)
      {
        return true;
      }
    }
    return false;
  }
  
  try
  {
    do
    {
      if (! %HasActiveDocument%())
      {
        %ReportMessage%("SaveAssignment : No open visible documents.", -1);
        break;
      }
      
      for (var u = 0; u < app.documents.length; u++)
      {
        userDocuments.push(app.documents[u]);
      }
      g_ActiveDoc = app.activeDocument;
      if (! g_ActiveDoc.saved)
      {
        %ReportMessage%("SaveAssignment : Document has not been saved.");
        break;
      }
      
      var activeDocumentTitle = %GetDocumentTitle%(g_ActiveDoc);
      var documentTitle = in_prefs.Name;
      if (documentTitle != activeDocumentTitle)
      {
        %ReportCode%(-1024, activeDocumentTitle);
        break;
      }
      
      %ReportCode%(1030);
      
      var tempFolder = %GetTempFolder%();
      tempDoc = %NewFile%(tempFolder.fsName + "/" + g_ActiveDoc.name);
      if (! %IsValidDocument%(%SaveDocumentCopy%(g_ActiveDoc, tempDoc, true)))
      {
        %ReportCode%(-1022);
        break;
      }
      tempCreated = true;
      
      g_ActiveDoc = app.open(tempDoc, false);
      ownDocument = g_ActiveDoc;
      %SaveExportFiles%(in_folder, in_prefs);
    }
    while (false);
  }
  catch (g_err)
  {
    %ReportCode%(-1, g_err);
  }
  finally
  {
    var ownDocuments = [g_ActiveDoc, ownDocument];
    for (var d = 0; d < ownDocuments.length; d++)
    {
      try
      {
        if (%IsValidDocument%(ownDocuments[d]) && ! isUserDocument(ownDocuments[d]))
        {
          ownDocuments[d].close(SaveOptions.NO);
        }
      }
      catch (g_err)
      {
        %ReportMessage%("SaveAssignment_Action : Could not clean up: " + g_err);
      }
    }
    try
    {
      if (tempCreated)
      {
        tempDoc.remove();
      }
    }
    catch (g_err)
    {
      %ReportMessage%("SaveAssignment_Action : Could not clean up: " + g_err);
    }
  }
}