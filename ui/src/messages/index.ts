// Messages in Chinese and English, and the front end's logger.
export {
  LANGUAGE_KEY,
  chooseLanguage,
  languageOfTag,
  pageLanguage,
  readPreference,
  type Language,
  type LanguagePreference,
  type PageLanguage,
  type StorageSource,
} from "./language";
export {
  fillPlaceholders,
  hasMessage,
  lookupIn,
  lookupMessage,
  lookupRef,
  messageKey,
  pluralKey,
  reportedKey,
  setPageLocale,
  type PageLocale,
  type MessageParams,
  type MessageRef,
  type ReportedKey,
} from "./lookup";
export { type MessageKey } from "./tables";
export {
  logError,
  redact,
  setLogSink,
  toLoggedValue,
  type LogSink,
  type LoggedError,
  type LoggedValue,
} from "./logger";
export { API_KEY_PREFIX } from "./api-key";
export { type Toast } from "./toast";
export * from "./families";
