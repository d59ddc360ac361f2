// A tiny library that the dynamic-library tests load by path.
extern "C" __attribute__((visibility("default"))) int SampleAdd(int a, int b)
{
    return a + b;
}
