// Image and style-sheet imports resolve to the built files' addresses.
/// <reference types="vite/client" />
