import { Button } from "../kit/Button";
import { ExternalLink } from "../kit/ExternalLink";
import { BrandLogo } from "../kit/BrandLogo";
import { lookupMessage } from "../messages/lookup";
import { useBridge } from "../state/page";
import { balanceShown, type PopoverAction, type PopoverModel } from "./model";

const SIGN_IN: PopoverAction = { type: "main", navigation: { view: "login" } };

export function PopoverHeader({
  model,
  onAction,
}: {
  model: PopoverModel | null;
  onAction: (action: PopoverAction) => void;
}) {
  const { consoleUrl } = useBridge();
  return (
    <header className="popover__header">
      <BrandLogo kind="wordmark" className="popover__logo" label={lookupMessage("app.title")} />
      {model === null ? null : model.signedIn ? (
        <ExternalLink address={consoleUrl("wallet")} className="popover__balance">
          <span className="popover__balance-label">{lookupMessage("balance.label")}</span>
          <span className="popover__balance-amount">{balanceShown(model.balance)}</span>
          <span className="popover__balance-action">{lookupMessage("action.topUp")}</span>
        </ExternalLink>
      ) : (
        <Button size="small" variant="quiet" onClick={() => onAction(SIGN_IN)}>
          {lookupMessage("popover.signIn")}
        </Button>
      )}
    </header>
  );
}
