#targetengine "com.kelderan.quillmate"

var g_err;

try
{
  var x = 1;
}
catch (g_err)
{
  alert("Script failed with error: " + g_err);
}