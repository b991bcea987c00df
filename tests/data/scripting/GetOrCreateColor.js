
function Kelderan_Quillmate_GetOrCreateColor(in_Document, in_Name, in_RGBValues)
{
  var result = null;
  
  do
  {
    if (! %CheckIsValid%("GetOrCreateColor", in_Document, "Document"))
    {
      break;
    }
    
    if (in_RGBValues.length != 3)
    {
      %ReportMessage%("GetOrCreateColor : Incorrect number of color values: " + in_RGBValues.length);
      break;
    }
    
    var red = in_RGBValues[0];
    var green = in_RGBValues[1];
    var blue = in_RGBValues[2];
    var colorName = in_Name + " [" + red + "," + green + "," + blue + "]";
    
    var colors = in_Document.colors;
    if (! %CheckIsValid%("GetOrCreateColor", colors, "Colors"))
    {
      break;
    }
    
    var color = colors.itemByName(colorName);
    if (! %IsValid%(color))
    {
      color = colors.add();
      try
      {
        color.name = colorName;
        color.space = ColorSpace.RGB;
        color.colorValue = in_RGBValues;
      }
      catch (g_err)
      {
        color.remove();
        throw g_err;
      }
    }
    
    if (! %CheckIsValid%("GetOrCreateColor", color, "Color"))
    {
      break;
    }
    
    result = color;
  }
  while (false);
  
  return result;
}