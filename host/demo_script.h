#pragma once
// host/demo.script, built into the kernel, so that it runs from wherever the kernel is.

const char* DemoScript();
