// Development only: floods the agent page's install log with 10,000 progress and output events in
// one second, and reports the frames drawn, the longest frame and the page's commits per frame.
import type { InstallEvent } from "../../client/records";

export interface FloodResult {
  events: number;
  frames: number;
  longestFrameMs: number;
  commits: number;
  mostCommitsInOneFrame: number;
  /** The download line shown at the end. */
  line?: string;
}

const EVENTS = 10_000;
const CHUNKS = 100;
const TOTAL = 200 * 1_048_576;

export function flood(
  listener: (event: InstallEvent) => void,
  commits: readonly number[],
): Promise<FloodResult> {
  return new Promise((done) => {
    const frames: number[] = [];
    let running = true;
    const tick = (at: number) => {
      frames.push(at);
      if (running) requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
    listener({ type: "stage", stage: "download" });
    const startCommits = commits.length;
    let sent = 0;
    const started = performance.now();
    const chunk = () => {
      for (let i = 0; i < EVENTS / CHUNKS; i += 1) {
        sent += 1;
        listener(
          sent % 2 === 0
            ? {
                type: "progress",
                at: Math.round(performance.now() - started),
                received: (TOTAL * sent) / EVENTS,
                total: TOTAL,
              }
            : { type: "output", line: `downloaded part ${sent} of the installer` },
        );
      }
      if (sent < EVENTS) setTimeout(chunk, started + (1_000 * sent) / EVENTS - performance.now());
      else setTimeout(finish, 300);
    };
    const finish = () => {
      running = false;
      const gaps = frames.slice(1).map((at, index) => at - frames[index]!);
      const mine = commits.slice(startCommits);
      const perFrame = frames.map(
        (at, index) =>
          mine.filter((commit) => commit >= at && commit < (frames[index + 1] ?? Infinity)).length,
      );
      done({
        events: sent,
        frames: frames.length,
        longestFrameMs: Math.round(Math.max(0, ...gaps) * 10) / 10,
        commits: mine.length,
        mostCommitsInOneFrame: Math.max(0, ...perFrame),
      });
    };
    chunk();
  });
}
