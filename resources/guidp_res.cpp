// Resource-only library of the component. The marker lets tools recognise it.
extern "C" const char DashportResourceLibrary[] = "guidp_res";
