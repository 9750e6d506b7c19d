// A page's clock for relative times ("2 min ago"): read again on a period while the page is shown,
// and whenever the page asks.
import { useCallback, useEffect, useState } from "react";

export function useClock(periodMs: number, now: () => number = Date.now): [number, () => void] {
  const [reading, setReading] = useState(now);
  const renew = useCallback(() => setReading(now()), [now]);
  useEffect(() => {
    const timer = setInterval(renew, periodMs);
    return () => clearInterval(timer);
  }, [periodMs, renew]);
  return [reading, renew];
}
