// What a page that needs the account shows while signed out: why, and the way to sign in.
import type { ReactNode } from "react";
import { Button } from "./Button";
import { EmptyState } from "./EmptyState";

export function SignInPrompt({
  title,
  body,
  action,
  onSignIn,
}: {
  title: ReactNode;
  body: ReactNode;
  action: ReactNode;
  onSignIn: () => void;
}) {
  return (
    <EmptyState
      title={title}
      body={body}
      action={
        <Button variant="primary" onClick={onSignIn}>
          {action}
        </Button>
      }
    />
  );
}
