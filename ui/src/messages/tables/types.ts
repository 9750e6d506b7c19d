/** One message in both interface languages. */
export type Texts = { readonly zh: string; readonly en: string };

/** One feature's messages, key to texts. */
export type FeatureTable = Readonly<Record<string, Texts>>;
