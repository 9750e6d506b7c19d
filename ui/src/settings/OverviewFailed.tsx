import { ErrorBanner } from "../kit/index";
import { failureText } from "../presentation/errors";
import { useActions } from "../state/bindings";

/** A section that needs the overview while it failed to load: its error, and a retry. */
export function OverviewFailed({ error }: { error: unknown }) {
  const actions = useActions();
  return <ErrorBanner failure={failureText(error)} onRetry={() => void actions.refresh()} />;
}
