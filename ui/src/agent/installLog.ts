// The main window's record of install, prepare and uninstall runs: what each agent's run printed,
// its stage and its download samples, applied in batches of one animation frame, and the download
// line (amount, percent, speed, time left) drawn from the samples.
import type { InstallEvent } from "../client/records";
import { lookupRef, type MessageRef } from "../messages/lookup";

/** Which run a log belongs to: "install", "install:app", "install:cli", "prepare", "uninstall:…". */
export type Track = string;

export type InstallLogEvent = {
  agent: string;
  track: Track;
  event: InstallEvent | { type: "began" };
};

export interface DownloadSample {
  at: number;
  received: number;
}

export interface InstallLog {
  command: string | null;
  lines: readonly string[];
  finished: { ok: boolean; exitCode: number | null } | null;
  stage: string | null;
  samples: readonly DownloadSample[];
  total: number | null;
  /** Bytes received before this attempt, kept across a resume. */
  floor: number | null;
  track: Track | null;
}

export type InstallLogs = Readonly<Record<string, InstallLog>>;

/** Output lines a log keeps. */
export const LOG_LINES = 400;
/** How far back download samples are kept. */
export const SAMPLE_WINDOW_MS = 10_000;
/** The span the download rate is measured over. */
export const RATE_WINDOW_MS = 5_000;
/** Samples closer together than this give no rate. */
export const RATE_MIN_SPAN_MS = 2_000;

export const emptyLog: InstallLog = {
  command: null,
  lines: [],
  finished: null,
  stage: null,
  samples: [],
  total: null,
  floor: null,
  track: null,
};

export const NO_LOGS: InstallLogs = {};

export function logOf(logs: InstallLogs, agent: string): InstallLog | undefined {
  return Object.prototype.hasOwnProperty.call(logs, agent) ? logs[agent] : undefined;
}

/** The newest amount a log knows: its newest sample, else the floor. */
export function receivedOf(log: InstallLog): number | null {
  const newest = log.samples[log.samples.length - 1];
  return newest?.received ?? log.floor;
}

/** A new run of the same track keeps a download that was under way, to be resumed. */
function carriedOver(old: InstallLog | undefined, track: Track): InstallLog {
  if (old === undefined || old.track !== track) return { ...emptyLog, track };
  const received = receivedOf(old);
  if (old.finished === null && old.total !== null && received !== null) {
    return { ...emptyLog, stage: "download", total: old.total, floor: received, track };
  }
  return { ...emptyLog, track };
}

function applyOne(old: InstallLog | undefined, track: Track, event: InstallLogEvent["event"]) {
  const log = old ?? emptyLog;
  switch (event.type) {
    case "began":
      return carriedOver(old, track);
    case "started":
      return { ...carriedOver(old, track), command: event.command };
    case "output": {
      const lines = [...log.lines, event.line];
      return { ...log, lines: lines.length > LOG_LINES ? lines.slice(-LOG_LINES) : lines };
    }
    case "stage":
      return { ...log, stage: event.stage };
    case "progress": {
      const cutoff = event.at - SAMPLE_WINDOW_MS;
      const samples = [...log.samples, { at: event.at, received: event.received }].filter(
        (sample) => sample.at >= cutoff,
      );
      return { ...log, total: event.total, samples };
    }
    case "finished":
      return { ...log, floor: null, finished: { ok: event.ok, exitCode: event.exitCode } };
    case "alive":
      return log;
  }
  return log;
}

/**
 * The logs after a batch of events, in order. Only the entries of agents the batch touches are
 * replaced, so a page showing another agent keeps its log's identity and does not redraw.
 */
export function applyInstallEvents(
  logs: InstallLogs,
  batch: readonly InstallLogEvent[],
): InstallLogs {
  if (batch.length === 0) return logs;
  const next: Record<string, InstallLog> = { ...logs };
  for (const { agent, track, event } of batch) {
    next[agent] = applyOne(logOf(next, agent), track, event);
  }
  return next;
}

export type FrameScheduler = (flush: () => void) => void;

const nextFrame: FrameScheduler = (flush) => {
  requestAnimationFrame(() => flush());
};

/** A sink that queues events and dispatches them as one batch on the next animation frame. */
export function frameBatcher(
  dispatch: (batch: InstallLogEvent[]) => void,
  schedule: FrameScheduler = nextFrame,
): (event: InstallLogEvent) => void {
  let queue: InstallLogEvent[] = [];
  const flush = () => {
    const batch = queue;
    queue = [];
    dispatch(batch);
  };
  return (event) => {
    if (queue.length === 0) schedule(flush);
    queue.push(event);
  };
}

export function downloadUnfinished(log: InstallLog | undefined): boolean {
  return (
    log !== undefined && log.finished === null && (log.samples.length > 0 || log.floor !== null)
  );
}

const MIB = 1_048_576;
const KIB = 1_024;

/** Seconds left as a message: 5-second steps under a minute, minutes under an hour, then tens. */
export function timeLeft(seconds: number): MessageRef {
  const stepped = Math.max(5, Math.ceil(seconds / 5) * 5);
  if (stepped < 60) return { key: "main.download.seconds", params: { n: stepped } };
  if (seconds < 3_600)
    return { key: "main.download.minutes", params: { n: Math.ceil(seconds / 60) } };
  const tens = Math.ceil(seconds / 600);
  const h = Math.floor(tens / 6);
  const m = (tens % 6) * 10;
  return m === 0
    ? { key: "main.download.hours", params: { h } }
    : { key: "main.download.hoursMinutes", params: { h, m } };
}

/** Bytes per second over the last few seconds of samples, or null when they span too little. */
function rateOf(samples: readonly DownloadSample[]): number | null {
  const newest = samples[samples.length - 1];
  if (newest === undefined) return null;
  const oldest = samples.find((sample) => newest.at - sample.at <= RATE_WINDOW_MS) ?? newest;
  const span = newest.at - oldest.at;
  if (span < RATE_MIN_SPAN_MS) return null;
  return Math.max(0, ((newest.received - oldest.received) * 1_000) / span);
}

/** The parts of the download line; none without samples or a size. */
export function downloadParts(
  samples: readonly DownloadSample[],
  total: number | null,
): MessageRef[] {
  const newest = samples[samples.length - 1];
  if (newest === undefined || total === null || total <= 0) return [];
  const received = newest.received;
  const parts: MessageRef[] = [
    {
      key: "main.download.amount",
      params: { received: Math.round(received / MIB), total: Math.round(total / MIB) },
    },
    { key: "main.download.percent", params: { percent: Math.floor((received / total) * 100) } },
  ];
  const rate = rateOf(samples);
  if (rate !== null) {
    parts.push(
      rate >= MIB
        ? { key: "main.download.speed.mb", params: { speed: (rate / MIB).toFixed(1) } }
        : { key: "main.download.speed.kb", params: { speed: Math.round(rate / KIB) } },
    );
    if (rate > 0 && received < total) parts.push(timeLeft((total - received) / rate));
  }
  return parts;
}

/** Amount, percent, speed and time left, joined; empty without samples or a size. */
export function downloadLine(samples: readonly DownloadSample[], total: number | null): string {
  return downloadParts(samples, total).map(lookupRef).join(" · ");
}
