
function Kelderan_Quillmate_CreateFrettleSetAction(in_folder, in_prefs)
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
  
  do
  {
    try
    {
      %ReportCode%(1030);
      
      try
      {
        if (! %CheckIsValid%("CreateFrettleSetAction", g_DocumentFile, "g_DocumentFile"))
        {
          break;
        }
        for (var u = 0; u < app.documents.length; u++)
        {
          userDocuments.push(app.documents[u]);
        }
        g_ActiveDoc = app.open(g_DocumentFile, false);
      }
      catch (g_err)
      {
        %ReportMessage%("CreateFrettleSet : Failed to open g_DocumentFile.");
        return;
      }
      
      // A document the user has open is neither changed nor closed: its copy is exported.
      var userHasItOpen = isUserDocument(g_ActiveDoc);
      if (! userHasItOpen)
      {
        ownDocument = g_ActiveDoc;
      }
      
      var tempFolder = %GetTempFolder%();
      tempDoc = %NewFile%(tempFolder.fsName + "/" + g_ActiveDoc.name);
      
      if (userHasItOpen || ! g_ActiveDoc.saved)
      {
        if (! g_ActiveDoc.saved)
        {
          %ReportMessage%("Document needs to be saved.", 1);
        }
        if (! %IsValidDocument%(%SaveDocumentCopy%(g_ActiveDoc, tempDoc, true)))
        {
          %ReportCode%(-1022);
          break;
        }
        tempCreated = true;
        g_ActiveDoc = app.open(tempDoc, ! userHasItOpen);
        ownDocument = g_ActiveDoc;
      }
      
      %SetMeasurementUnits%(g_ActiveDoc, MeasurementUnits.points, MeasurementUnits.points);
      %SetRulerOrigin%(g_ActiveDoc, RulerOrigin.SPREAD_ORIGIN);
      
      var exportFolder = %NewFolder%(in_folder.fsName + "/" + "Base");
      %SaveExportFiles%(exportFolder, in_prefs);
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
          %ReportMessage%("CreateFrettleSetAction : Could not clean up: " + g_err);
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
        %ReportMessage%("CreateFrettleSetAction : Could not clean up: " + g_err);
      }
    }
  }
  while (false);
}