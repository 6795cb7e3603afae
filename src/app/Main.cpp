// The vardok executable.
int main()
{
    return 0;
}
